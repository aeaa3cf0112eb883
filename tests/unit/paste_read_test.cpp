// A busy client reads the clipboard only when it gets to the Ctrl+V. The executor holds the batch until
// the text pasted last has been read, so the next text never reaches the clipboard before that; a read
// that does not come stops the batch before the next key. All on the recording desktop's virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <variant>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "progress_text.h"
#include "recording_desktop.h"
#include "send_batch.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;
using test::concat;
using test::forwardAndSearch;
using test::render;
using test::sendMessage;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const Batch kOneContact{{u("甲一")}, {u("一"), u("二")}, false};

std::vector<std::string> textsRead(RecordingDesktop& desktop) {
    std::vector<std::string> texts;
    for (const auto& read : desktop.clipboardReadsDone()) texts.push_back(read.text);
    return texts;
}

std::optional<BatchStopped> stopOf(AutomationContext& automation, const Batch& batch, BatchListener& listener,
                                   const StopRequest* stop = nullptr) {
    try {
        runBatch(automation, batch, listener, stop);
    } catch (const BatchStopped& stopped) {
        return stopped;
    }
    return std::nullopt;
}

struct Reports : BatchListener {
    std::vector<BatchProgress> progress;
    QStringList served_;
    void progressed(const BatchProgress& p) override { progress.push_back(p); }
    void served(const QString& line) override { served_ << line; }
};

struct LateReadCase {
    const char* name;
    Duration readDelay;          // after each V goes down
    bool managerReadsEveryText;  // a clipboard manager reads each text as soon as it is on offer
    // Written out: how long each key after a paste is held, when each send starts, when the batch ends.
    double held;
    double firstSend, secondSend;
    Duration end;
};

// The V goes down 0.1 s before it is let go, and the key after it follows 0.2 s after that release. A
// read up to the release moves nothing; a later one holds the next key 0.2 s past the read, and every
// later step keeps its planned gap from there.
TEST(PasteRead, ALateReadHoldsTheNextKeyAndEveryLaterGapCountsFromTheRead) {
    const LateReadCase cases[] = {
        {"a prompt client", 0ms, false, 0, 2.1, 2.9, 3700ms},
        {"a read while the V is down moves nothing", 50ms, false, 0, 2.1, 2.9, 3700ms},
        {"a read as the V is let go moves nothing", 100ms, false, 0, 2.1, 2.9, 3700ms},
        {"a read 50 ms after the V's release", 150ms, false, 0.05, 2.15, 3.0, 3850ms},
        {"a client busy 1.5 s", 1500ms, false, 1.4, 3.5, 5.7, 7900ms},
        {"a clipboard manager's reads before the V do not count", 1500ms, true, 1.4, 3.5, 5.7, 7900ms},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.pasteReadDelay = c.readDelay;
        if (c.managerReadsEveryText)
            desktop.beforeEvent = [&](const std::string& what) {
                if (what.rfind("clipboard ", 0) == 0) desktop.readClipboardAt(desktop.elapsed() + 1ms);
            };
        Reports reports;
        EXPECT_FALSE(stopOf(recording.automation, kOneContact, reports)) << c.name;
        EXPECT_EQ(render(desktop.events()),
                  concat({forwardAndSearch(0, "甲一", c.held), sendMessage(c.firstSend, "一", c.held),
                          sendMessage(c.secondSend, "二", c.held)}))
            << c.name;
        EXPECT_EQ(desktop.elapsed(), c.end) << c.name;
        // With the manager, its read of each text comes first, then the client's.
        const std::vector<std::string> reads = textsRead(desktop);
        std::vector<std::string> clientReads;
        const std::size_t step = c.managerReadsEveryText ? 2 : 1;
        for (std::size_t i = step - 1; i < reads.size(); i += step) clientReads.push_back(reads[i]);
        EXPECT_EQ(clientReads, (std::vector<std::string>{"甲一", "一", "二"})) << c.name;
        EXPECT_EQ(reports.served_, QStringList{u("成功发送消息给甲一.")}) << c.name;
    }
}

// Only a paste's own step is waited for: a V in another chord is no paste, and a wait with no paste
// before it is a list built wrong, never a wait that passes in silence.
TEST(PasteRead, OnlyAPasteStepIsWaitedFor) {
    test::RecordingContext recording;
    recording.desktop.pasteReadDelay = 1500ms;
    StepExecutor& executor = recording.automation.executor();
    EXPECT_THROW(executor.run({AwaitPasteRead{200ms}}), std::logic_error);
    EXPECT_THROW(executor.run({WriteClipboard{"x"}, BeginClipboardWatch{"x"}, Chord{{Key::Control, Key::V}, 100ms},
                               AwaitPasteRead{200ms}}),
                 std::logic_error);
    EXPECT_TRUE(recording.desktop.held().empty());
}

// What this wait prevents: the same busy client, with the steps run as they were before it, searches
// for the first message instead of the contact and pastes the wrong messages.
TEST(PasteRead, WithoutTheWaitABusyClientReadsTheNextText) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    desktop.pasteReadDelay = 1500ms;
    auto withoutWait = [](Steps steps) {
        steps.erase(std::remove_if(steps.begin(), steps.end(),
                                   [](const Step& s) { return std::holds_alternative<AwaitPasteRead>(s); }),
                    steps.end());
        return steps;
    };
    StepExecutor& executor = recording.automation.executor();
    executor.run(myfuction::steps::return_wechat_window());
    executor.run(withoutWait(myfuction::steps::wechat_search("甲一")));
    for (const char* message : {"一", "二", "三"}) executor.run(withoutWait(myfuction::steps::wechat_send(message)));
    desktop.spend(10s);
    EXPECT_EQ(textsRead(desktop), (std::vector<std::string>{"一", "二", "三", "三"}));
}

struct NeverReadCase {
    const char* name;
    int readsBefore;  // pastes the client still takes before it stops reading
    const char* unread;
    int served;
    const char* lastEvent;  // what reached the client last
};

// Nothing is typed after the paste that was not taken, not even the key that would act on it: the stop
// comes 10 s after its V went down, with the text the client did not take.
TEST(PasteRead, NoReadWithinTenSecondsStopsTheBatchBeforeTheNextKey) {
    const NeverReadCase cases[] = {
        {"the contact's search", 0, "甲一", 0, "up Ctrl"},
        {"the second message", 2, "二", 0, "up Ctrl"},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        Duration lastPasteAt{0};
        desktop.beforeEvent = [&, pastes = 0](const std::string& what) mutable {
            if (what != "down V") return;
            if (pastes++ == c.readsBefore) desktop.pasteReadDelay.reset();
            lastPasteAt = desktop.elapsed();
        };
        Reports reports;
        const auto stop = stopOf(recording.automation, {{u("甲一"), u("乙二")}, {u("一"), u("二")}, false}, reports);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::PasteNotRead) << c.name;
        EXPECT_EQ(std::get<PasteNotRead>(stop->failure()).pasted, Pasted(c.unread)) << c.name;
        EXPECT_EQ(stop->where().interrupted, u("甲一")) << c.name;
        EXPECT_EQ(stop->where().served, c.served) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_EQ(desktop.elapsed(), lastPasteAt + kPasteReadLimit) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

// Where the client's read cannot be seen, the batch goes on at its fixed pace as on a prompt client.
TEST(PasteRead, AReadOutOfSightLetsTheBatchGoOnAtItsPace) {
    const struct {
        const char* name;
        std::function<void(RecordingDesktop&)> arrange;
    } cases[] = {
        {"Windows renders the text once, for a program that read it before the Ctrl+V",
         [](RecordingDesktop& d) {
             d.seesOnlyFirstRead = true;
             d.pasteReadDelay = 1500ms;
             d.beforeEvent = [&d](const std::string& what) {
                 if (what.rfind("clipboard ", 0) == 0) d.readClipboardAt(d.elapsed() + 1ms);
             };
         }},
        {"a clipboard manager took the clipboard over with the same text",
         [](RecordingDesktop& d) {
             d.pasteReadDelay.reset();
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "up V") d.takeClipboard(d.clipboard());
             };
         }},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        c.arrange(recording.desktop);
        Reports reports;
        EXPECT_FALSE(stopOf(recording.automation, kOneContact, reports)) << c.name;
        EXPECT_EQ(render(recording.desktop.events()),
                  concat({forwardAndSearch(0, "甲一"), sendMessage(2.1, "一"), sendMessage(2.9, "二")}))
            << c.name;
    }
}

// While the batch waits, the window hears of it four times a second: the time used runs on, the time
// left stays, and the status bar says what the batch waits for.
TEST(PasteRead, TheWaitIsShownWithTheTimeUsedRunningAndTheTimeLeftHeld) {
    test::RecordingContext recording;
    recording.desktop.pasteReadDelay = 1500ms;
    Reports reports;
    EXPECT_FALSE(stopOf(recording.automation, kOneContact, reports));
    std::vector<BatchProgress> waiting;
    for (const auto& p : reports.progress)
        if (p.waitingForPasteRead) waiting.push_back(p);
    ASSERT_GE(waiting.size(), 3u * 4) << "three waits of about a second each";
    const BatchProgress& first = waiting.front();
    EXPECT_EQ(first.elapsed, 2000ms) << "the search's wait begins after its Ctrl+V, before its Enter";
    EXPECT_EQ(first.left, 1700ms);
    EXPECT_EQ(waiting.at(1).elapsed, 2250ms);
    EXPECT_EQ(waiting.at(1).left, 1700ms);
    const QString line = progressLine(waiting.at(1), u("甲一"));
    EXPECT_EQ(line, u("等待微信读取粘贴的文字…… 1/1：甲一 已用 0:02 剩余 0:02"));
    EXPECT_FALSE(reports.progress.back().waitingForPasteRead);
    EXPECT_EQ(reports.progress.back().left, 0ms);
}

struct StopWhileAwaitingCase {
    const char* name;
    Duration escapeAt;  // on the client's timeline, while that paste waits for its read
    const char* awaited;
    int served;
    const char* interrupted;
    int sentOfInterrupted;
};

// A client busy 1.5 s reads each paste 1.4 s after its V was let go. A stop asked for while the batch
// waits for a read is acted on at the next look, 5 ms on, before the key that would act on the paste: that
// text does not count as sent, it is the pasted text left unsent, and the stop says which text it was.
TEST(PasteRead, AStopDuringAWaitForAReadComesThereAndTheTextCountsAsUnsent) {
    const StopWhileAwaitingCase cases[] = {
        {"the first contact's search", 2500ms, "甲一", 0, "甲一", 0},
        {"the first contact's first message", 4500ms, "一", 0, "甲一", 0},
        {"the last contact's last message", 15000ms, "二", 1, "乙二", 1},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.pasteReadDelay = 1500ms;
        desktop.duringWait = [&] {
            if (desktop.elapsed() == c.escapeAt) desktop.tapEscape();
        };
        Reports reports;
        const auto stop = stopOf(recording.automation, {{u("甲一"), u("乙二")}, {u("一"), u("二")}, false}, reports);
        ASSERT_TRUE(stop) << c.name << ": the batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::UserStop) << c.name;
        EXPECT_EQ(std::get<UserStop>(stop->failure()).source, StopSource::Escape) << c.name;
        EXPECT_EQ(stop->awaitedRead(), std::optional<Pasted>(c.awaited)) << c.name;
        EXPECT_EQ(stop->where().served, c.served) << c.name;
        EXPECT_EQ(stop->where().interrupted, u(c.interrupted)) << c.name;
        EXPECT_EQ(stop->where().sentOfInterrupted, c.sentOfInterrupted) << c.name;
        EXPECT_EQ(stop->where().pasteLeftUnsent, std::optional<Pasted>(c.awaited)) << c.name;
        EXPECT_EQ(desktop.elapsed(), c.escapeAt + 5ms) << c.name;
        EXPECT_EQ(desktop.events().back().what, "up Ctrl") << c.name << ": nothing after the paste's chord";
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pakto
