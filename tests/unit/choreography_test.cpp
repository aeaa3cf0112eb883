#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "send_batch.h"

namespace pakto {
namespace {

using test::concat;
using test::forwardAndSearch;
using test::render;
using test::sendMessage;
using namespace std::chrono_literals;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

Steps concatSteps(std::initializer_list<Steps> parts) {
    Steps out;
    for (const Steps& p : parts) out += p;
    return out;
}

class Choreography : public ::testing::Test {
protected:
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    QStringList log;
};

TEST_F(Choreography, OneContactOneMessageTakesTwoPointNineSeconds) {
    runBatch(recording.automation, {{u("A")}, {u("m1")}, false}, log);
    EXPECT_EQ(render(desktop.events()), concat({forwardAndSearch(0, "A"), sendMessage(2.1, "m1")}));
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(2900));
    EXPECT_EQ(log, QStringList{u("成功发送消息给A.")});
}

// Input that wakes the naps all through the batch (a pointer moved in another window) brings looks,
// never a step sooner or later, whether a wait's last stretch is a nap of its own or slept apart.
TEST_F(Choreography, InputThatWakesTheNapsMovesNoStep) {
    using namespace std::chrono_literals;
    for (const bool napsOnTime : {false, true}) {
        test::RecordingContext fresh;
        fresh.desktop.napsWake = true;
        fresh.desktop.napsOnTime = napsOnTime;
        QStringList freshLog;
        for (Duration at = 3ms; at < 3000ms; at += 7ms) fresh.desktop.userActsAt(at, [] {});
        runBatch(fresh.automation, {{u("A")}, {u("m1")}, false}, freshLog);
        EXPECT_EQ(render(fresh.desktop.events()), concat({forwardAndSearch(0, "A"), sendMessage(2.1, "m1")}))
            << napsOnTime;
        EXPECT_EQ(fresh.desktop.elapsed(), 2900ms) << napsOnTime;
        EXPECT_EQ(freshLog, QStringList{u("成功发送消息给A.")}) << napsOnTime;
    }
}

TEST_F(Choreography, TwoContactsTwoMessagesWithAndWithoutTheName) {
    const struct {
        bool addName;
        const char* first[2];
        const char* second[2];
    } cases[] = {
        {false, {"m1", "m2"}, {"m1", "m2"}},
        {true, {"小明 m1", "小明 m2"}, {"李雷 m1", "李雷 m2"}},
    };
    for (const auto& c : cases) {
        test::RecordingContext freshRecording;
        RecordingDesktop& fresh = freshRecording.desktop;
        QStringList freshLog;
        runBatch(freshRecording.automation, {{u("张小明"), u("李雷")}, {u("m1"), u("m2")}, c.addName}, freshLog);
        EXPECT_EQ(render(fresh.events()),
                  concat({forwardAndSearch(0, "张小明"), sendMessage(2.1, c.first[0]), sendMessage(2.9, c.first[1]),
                          forwardAndSearch(3.7, "李雷"), sendMessage(5.8, c.second[0]), sendMessage(6.6, c.second[1])}))
            << "addName " << c.addName;
        EXPECT_EQ(fresh.elapsed(), std::chrono::milliseconds(7400));
        EXPECT_EQ(freshLog, (QStringList{u("成功发送消息给张小明."), u("成功发送消息给李雷.")}));
        EXPECT_EQ(fresh.clipboard(), c.second[1]);
        EXPECT_TRUE(fresh.held().empty());
    }
}

TEST_F(Choreography, SpacedContactIsSearchedAndLoggedWithItsSpaces) {
    runBatch(recording.automation, {{u("A"), u(" B ")}, {u("m")}, true}, log);
    EXPECT_EQ(render(desktop.events()), concat({forwardAndSearch(0, "A"), sendMessage(2.1, "A m"),
                                                forwardAndSearch(2.9, " B "), sendMessage(5.0, "B  m")}));
    EXPECT_EQ(log, (QStringList{u("成功发送消息给A."), u("成功发送消息给 B .")}));
}

// Shifts the times of lines [from, to) of a reference timeline.
test::Timeline shifted(test::Timeline t, size_t from, size_t to, double seconds) {
    for (size_t i = from; i < to && i < t.size(); ++i) {
        const size_t space = t[i].find(' ');
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", std::stod(t[i].substr(0, space)) + seconds);
        t[i] = time + t[i].substr(space);
    }
    return t;
}

TEST_F(Choreography, ASlowClipboardIsAbsorbedUnlessItOutlastsTheWaitAfterIt) {
    const auto reference = sendMessage(0, "m");  // Ctrl+A are lines 0-3, the clipboard write line 4, its chord follows
    const struct {
        std::chrono::milliseconds clipboardCost;
        test::Timeline expected;
    } cases[] = {
        // Ctrl follows the clipboard at once, whenever it is done; the timeline keeps to its deadlines.
        {30ms, shifted(reference, 5, 6, 0.03)},
        // Slower than the 0.1 s before "down V": that gap stays whole, and the rest moves on.
        {250ms, shifted(reference, 5, reference.size(), 0.25)},
    };
    for (const auto& c : cases) {
        test::RecordingContext slow;
        slow.desktop.beforeEvent = [&](const std::string& what) {
            if (what.rfind("clipboard ", 0) == 0) slow.desktop.spend(c.clipboardCost);
        };
        myfuction::wechat_send(slow.automation, "m");
        EXPECT_EQ(render(slow.desktop.events()), c.expected) << c.clipboardCost.count();
    }
}

TEST_F(Choreography, EmptyAndUnusualTextsReachTheClipboardExactly) {
    for (const std::string& text :
         {std::string(""), std::string("你好"), std::string("😀𠀀 x"), std::string("a\0b\x01\x1b[2J", 7)}) {
        myfuction::wechat_send(recording.automation, text);
        EXPECT_EQ(desktop.clipboard(), text);
        EXPECT_EQ(desktop.events().back().what, "up Ctrl") << "the send chord still runs";
    }
}

TEST_F(Choreography, PointerGlidesOverHalfASecondAndEndsExactlyOnTheClientPoint) {
    desktop.placePointer({1000, 700});
    myfuction::return_wechat_window(recording.automation);
    std::vector<RecordedEvent> moves;
    for (const auto& e : desktop.events())
        if (e.what.rfind("move ", 0) == 0) moves.push_back(e);
    ASSERT_GT(moves.size(), 10u) << "a glide, not a jump";
    EXPECT_EQ(moves.back().what, "move 16,16");
    EXPECT_EQ(moves.front().at, std::chrono::milliseconds(300));
    EXPECT_EQ(desktop.events().at(moves.size()).what, "button down");
    EXPECT_EQ(desktop.events().at(moves.size()).at, std::chrono::milliseconds(800));
    int lastX = 1000;
    for (const auto& m : moves) {
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(m.what.c_str(), "move %d,%d", &x, &y), 2);
        EXPECT_LE(x, lastX);
        EXPECT_GE(x, 16);
        EXPECT_GE(y, 16);
        lastX = x;
    }
    EXPECT_EQ(desktop.pointerPosition(), (Point{16, 16}));
}

}  // namespace
}  // namespace pakto

namespace pakto {
namespace {

using namespace std::chrono_literals;

// The lists the operations run, and the time each is planned to take: the time left of a batch is
// read from the same lists, so these are what both the choreography and the progress rest on.
TEST(Steps, EachOperationIsItsFixedListOfSteps) {
    const Wait opening{150ms};
    const Pause pause{100ms};
    // Ctrl+A, one chord with no gaps, goes 0.05 s into the paste's opening wait; its 0.1 s pause is
    // the rest of that wait. The key after the paste waits for its read, and keeps the 0.2 s that the
    // Ctrl's release and the pause put between the V's release and it.
    const Steps paste{Wait{50ms},
                      Chord{{Key::Control, Key::A}, 0ms},
                      pause,
                      WriteClipboard{"x"},
                      BeginClipboardWatch{"x"},
                      Paste{"x", 100ms},
                      pause,
                      AwaitPasteRead{200ms}};
    const struct {
        const char* name;
        Steps built;
        Steps expected;
        Duration planned;
    } cases[] = {
        {"input", myfuction::steps::input("x"), paste, 550ms},
        {"click", myfuction::steps::click(3, 4), {opening, GlideAndClick{{3, 4}, 500ms}, pause}, 750ms},
        {"return_wechat_window",
         myfuction::steps::return_wechat_window(),
         {opening, opening, GlideAndClick{{16, 16}, 500ms}, pause, LockFocus{}},
         900ms},
        {"wechat_search", myfuction::steps::wechat_search("x"),
         concatSteps({{opening, Chord{{Key::Control, Key::F}, 100ms}, pause, AllowSearchPopUp{}},
                      paste,
                      {PressKey{Key::Enter}, pause, EndClipboardWatch{}, LockToClientWindow{}}}),
         1200ms},
        {"wechat_send", myfuction::steps::wechat_send("x"),
         concatSteps({{opening}, paste, {Chord{{Key::Control, Key::Enter}, 0ms}, pause, EndClipboardWatch{}}}), 800ms},
        // A file is a text's steps with one more look at the file right before it goes onto the
        // clipboard, which takes no time: a file message plans what a text does.
        {"wechat_send_file",
         myfuction::steps::wechat_send_file("/srv/海报.png"),
         {opening, Wait{50ms}, Chord{{Key::Control, Key::A}, 0ms}, pause, CheckFile{"/srv/海报.png"},
          WriteClipboard{Pasted::file("/srv/海报.png")}, BeginClipboardWatch{Pasted::file("/srv/海报.png")},
          Paste{Pasted::file("/srv/海报.png"), 100ms}, pause, AwaitPasteRead{200ms},
          Chord{{Key::Control, Key::Enter}, 0ms}, pause, EndClipboardWatch{}},
         800ms},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.name;
        EXPECT_EQ(plannedDuration(c.built), c.planned) << c.name;
    }
}

// The batch runs a contact's operations as one list, and counts a message as sent where its steps end.
TEST(Steps, AContactsTurnIsItsOperationsInOneList) {
    const myfuction::Turn turn = myfuction::steps::contact_turn("A", {"m1", "m2"});
    const Steps opened = concatSteps({myfuction::steps::return_wechat_window(), myfuction::steps::wechat_search("A")});
    const Steps first = myfuction::steps::wechat_send("m1");
    EXPECT_EQ(turn.steps, concatSteps({opened, first, myfuction::steps::wechat_send("m2")}));
    EXPECT_EQ(turn.sendEnds, (std::vector<std::size_t>{opened.size() + first.size(), turn.steps.size()}));
    EXPECT_EQ(myfuction::steps::contact_turn("A", {}).steps, opened);
    const myfuction::Turn mixed = myfuction::steps::contact_turn("A", {"m1", Pasted::file("/srv/海报.png")});
    EXPECT_EQ(mixed.steps, concatSteps({opened, first, myfuction::steps::wechat_send_file("/srv/海报.png")}));
}

struct PlanCase {
    const char* name;
    Batch batch;
    Duration planned;
};

// The whole batch is planned before its turns are built, from the first contact's list: whatever the
// lines hold (empty, long, outside the Basic Multilingual Plane, with or without the name), every
// contact plans 2.1 s and every message 0.8 s, and the batch takes exactly that.
TEST(Steps, ABatchOfAnyShapeIsPlannedAtTwoPointOneSecondsAContactAndPointEightAMessage) {
    const QString longText = QString(3000, QChar(u'长'));
    const PlanCase cases[] = {
        {"one contact, one message", {{u("A")}, {u("m1")}, false}, 2900ms},
        {"three contacts, two messages, with the name", {{u("A"), u("B"), u("C")}, {u("m1"), u("m2")}, true}, 11100ms},
        {"an empty first contact, an empty and a long message",
         {{u(""), u("张小明"), u("A 😀")}, {u(""), longText, u("你好")}, true},
         13500ms},
        {"a long first contact and one-character ones", {{longText, u("A"), u("B"), u("C")}, {u("m")}, false}, 11600ms},
        {"no message lines", {{u("A"), u("B")}, {}, false}, 4200ms},
        {"no contacts", {{}, {u("m1")}, false}, 0ms},
    };
    for (const PlanCase& c : cases) {
        test::RecordingContext recording;
        EXPECT_EQ(plannedBatchDuration(c.batch), c.planned) << c.name;
        QStringList log;
        runBatch(recording.automation, c.batch, log);
        EXPECT_EQ(recording.desktop.elapsed(), c.planned) << c.name << ": the plan is what the batch takes";
    }
}

}  // namespace
}  // namespace pakto
