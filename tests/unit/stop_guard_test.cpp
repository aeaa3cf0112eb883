// The safety guard's stops: the fail-safe corner, the focus guard, the modifier keys the user holds
// and another program's clipboard write. Each ends the batch before the key that would do harm.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <variant>

#include "automation_error.h"
#include "batch_start.h"
#include "choreography.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "safety_guard.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

TEST(Stop, TheFocusLockLastsOneContact) {
    test::RecordingContext recording;
    QStringList log;
    runBatch(recording.automation, {{u("A")}, {u("m1")}, false}, log);
    // Between batches the client may lose the focus to anyone; keys sent outside a contact's turn
    // are not held to the last contact's client.
    recording.desktop.activate(77);
    EXPECT_NO_THROW(myfuction::wechat_send(recording.automation, "m2"));
    // Nor to its client window, once a search has opened a chat.
    EXPECT_NO_THROW(myfuction::wechat_search(recording.automation, "C"));
    EXPECT_NO_THROW(myfuction::wechat_send(recording.automation, "m3"));
}

TEST(Stop, FailSafeCornerStopsTheGlideAndEveryLaterStep) {
    const Point corners[] = {{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}};
    for (Point corner : corners) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        int moves = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what.rfind("move ", 0) == 0) ++moves;
        };
        desktop.duringWait = [&] {
            // The user shoves the pointer into the corner while the glide waits between two steps.
            if (moves == 5) desktop.placePointer(corner);
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << "batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::FailSafe);
        EXPECT_EQ(stop->where().interrupted, u("A"));
        EXPECT_EQ(moves, 5) << "no step after the one that found the corner";
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST(Stop, FailSafeOnceAChordsActingKeyIsDownLetsItsKeysGoAtTheNextLook) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down F") desktop.placePointer({0, 0});
    };
    QStringList log;
    const auto stop = stopOf(recording.automation, kBatch, log);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind(), FailureKind::FailSafe);
    const auto timeline = test::render(desktop.events());
    const auto reference = test::forwardAndSearch(0, "A");
    // F was on its way: the chord lets go of its keys at the first look of its interval, 5 ms on, not
    // when the release was due, and the next chord (the Ctrl+A before the paste) is never started.
    test::Timeline expected(reference.begin(), reference.begin() + 5);
    expected.insert(expected.end(), {"1.155 up F", "1.155 up Ctrl"});
    EXPECT_EQ(timeline, expected);
}

struct FocusCase {
    const char* name;
    ApplicationId activeAfterClick;  // who holds the focus once the client was clicked
    const char* switchBefore;        // an event before which another application takes the focus
    ApplicationId thief;
    size_t keyEventsExpected;  // key events that went out before the stop
};

TEST(Stop, FocusGuardStopsBeforeAKeyReachesAnotherApplication) {
    const FocusCase cases[] = {
        {"click brought the tool itself forward", RecordingDesktop::kOwnApplication, nullptr, 0, 0},
        {"no window active after the click", 0, nullptr, 0, 0},
        {"a notification takes the focus before the paste", RecordingDesktop::kClientApplication, "clipboard A", 77, 8},
        {"another application comes forward before Enter", RecordingDesktop::kClientApplication, "up V", 77, 12},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.placeWindowAtPoint(RecordingDesktop::kClientWindow);
        bool switched = false;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "button down") desktop.activate(c.activeAfterClick);
            if (c.switchBefore && !switched && what == c.switchBefore) {
                desktop.activate(c.thief);
                switched = true;
            }
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::FocusLost) << c.name;
        size_t keyEvents = 0;
        for (const auto& e : desktop.events())
            if (e.what.rfind("down ", 0) == 0 || e.what.rfind("up ", 0) == 0) ++keyEvents;
        EXPECT_EQ(keyEvents, c.keyEventsExpected) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

struct CornerAtTheFirstLookCase {
    const char* name;
    std::optional<BatchStart> start;  // what the window told of the input that started the batch
    FailureKind kind;
};

// A pointer in a corner at the batch's first look: it lay there at the start, and the batch never
// starts; but a click on the tool's button started the batch, so the pointer went there since, the
// user's stop, however late the first look came.
TEST(Stop, APointerInACornerAtTheFirstLookLayThereAtTheStartUnlessAClickStartedTheBatch) {
    const CornerAtTheFirstLookCase cases[] = {
        {"no start told", std::nullopt, FailureKind::CornerAtStart},
        {"started by a key", BatchStart{1000, false}, FailureKind::CornerAtStart},
        {"started by a click", BatchStart{1000, true}, FailureKind::FailSafe},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        if (c.start) myfuction::listen_for_escape(recording.automation, *c.start);
        recording.desktop.placePointer({1919, 0});
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        EXPECT_EQ(stop->where().interrupted, std::nullopt) << c.name;
        EXPECT_TRUE(recording.desktop.events().empty()) << c.name;
    }
}

// A click starts only one batch: the next one's first look, with no start told, finds the pointer
// where it lies.
TEST(Stop, TheClickThatStartedOneBatchSaysNothingOfTheNext) {
    test::RecordingContext recording;
    myfuction::listen_for_escape(recording.automation, BatchStart{1000, true});
    QStringList log;
    ASSERT_FALSE(stopOf(recording.automation, kBatch, log)) << "the first batch runs through";
    recording.desktop.placePointer({1919, 0});
    const auto stop = stopOf(recording.automation, kBatch, log);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->kind(), FailureKind::CornerAtStart);
}

TEST(Stop, AForegroundThatIsEmptyForAMomentIsReadAgainOnTheDesktopsClock) {
    for (const int blankReads : {1, SafetyGuard::kForegroundRereads, SafetyGuard::kForegroundRereads + 1}) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "up V") desktop.blankForeground(blankReads);
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, {{u("A")}, {u("m1")}, false}, log);
        if (blankReads > SafetyGuard::kForegroundRereads) {
            ASSERT_TRUE(stop) << blankReads;
            EXPECT_EQ(stop->kind(), FailureKind::FocusLost);
        } else {
            EXPECT_FALSE(stop) << blankReads << " empty reads stopped the batch";
            // Waited on the virtual clock, and absorbed by the pause after the chord: the batch keeps
            // its length.
            EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(2900)) << blankReads;
        }
    }
}

// The readings before a key are asked for together; where the foreground is read again after a pause
// to settle, what the user did meanwhile is still seen before the key: whether no window was in front
// at the first read, as while the activation passes on, or, once the chat is open, another window of
// the client's own, as a pop-up still handing the focus back.
TEST(Stop, AModifierOrAClipboardTakenWhileTheForegroundSettlesIsSeenBeforeTheKey) {
    const struct {
        const char* name;
        std::function<void(RecordingDesktop&)> meanwhile;
        FailureKind kind;
    } cases[] = {
        {"Shift pressed", [](RecordingDesktop& d) { d.holdModifiers(modifier::kShift); }, FailureKind::ModifierHeld},
        {"another program copies", [](RecordingDesktop& d) { d.takeClipboard("别的内容"); },
         FailureKind::ClipboardChanged},
    };
    const WindowId popUp = RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1);
    const struct {
        const char* name;
        // What is in front at the first read, and how the client window comes back in the first pause.
        std::function<void(RecordingDesktop&)> unsettle, settle;
    } foregrounds[] = {
        // Two empty reads: the first pause to settle comes while the foreground is still empty.
        {"no window", [](RecordingDesktop& d) { d.blankForeground(2); }, [](RecordingDesktop&) {}},
        {"the client's pop-up", [&](RecordingDesktop& d) { d.activateWindow(popUp); },
         [](RecordingDesktop& d) { d.activate(RecordingDesktop::kClientApplication); }},
    };
    for (const auto& f : foregrounds) {
        for (const auto& c : cases) {
            test::RecordingContext recording;
            RecordingDesktop& desktop = recording.desktop;
            SafetyGuard& guard = recording.automation.guard();
            guard.lockFocusToActiveApplication();
            guard.lockToClientWindow();
            desktop.setClipboardText("m1");
            guard.watchClipboard("m1");
            f.unsettle(desktop);
            desktop.duringWait = [&] {
                if (desktop.activeWindow() == RecordingDesktop::kClientWindow) return;
                c.meanwhile(desktop);
                f.settle(desktop);
            };
            std::optional<FailureKind> stopped;
            try {
                guard.beforeKeys();
            } catch (const AutomationError& e) {
                stopped = e.kind();
            }
            EXPECT_EQ(stopped, c.kind) << f.name << ", " << c.name;
        }
    }
}

struct GuardCase {
    const char* name;
    const char* before;  // the event before which the user acts
    std::function<void(RecordingDesktop&)> act;
    FailureKind kind;
    const char* lastEvent;  // what reached the client last; nothing after it but releases
};

// The user's modifier keys and another program's clipboard write, each at the moment it does harm.
TEST(Stop, HeldModifiersAndAForeignClipboardStopBeforeTheNextKey) {
    const GuardCase cases[] = {
        {"Shift held before the search's Enter", "up V", [](RecordingDesktop& d) { d.holdModifiers(modifier::kShift); },
         FailureKind::ModifierHeld, "up Ctrl"},
        {"Win held before the first chord", "button up", [](RecordingDesktop& d) { d.holdModifiers(modifier::kSuper); },
         FailureKind::ModifierHeld, "button up"},
        {"another program copies as the search paste goes out", "down Ctrl",
         [](RecordingDesktop& d) {
             if (d.clipboard() == "A") d.takeClipboard("密码123");
         },
         FailureKind::ClipboardChanged, "up Ctrl"},
        {"another program copies before the message's Ctrl+Enter", "up V",
         [](RecordingDesktop& d) {
             if (d.clipboard() == "m1") d.takeClipboard("别的内容");
         },
         FailureKind::ClipboardChanged, "up Ctrl"},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.before) c.act(desktop);
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
        EXPECT_TRUE(log.isEmpty()) << c.name;
    }
}

TEST(Stop, TheGuardNamesTheHeldKeysAndAllowsTheToolsOwnControl) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    bool heldControlDuringChord = false;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down V") heldControlDuringChord = desktop.modifiersDown() == modifier::kControl;
    };
    EXPECT_NO_THROW(myfuction::wechat_send(recording.automation, "m1"));
    EXPECT_TRUE(heldControlDuringChord);

    desktop.holdModifiers(modifier::kShift | modifier::kAlt);
    try {
        myfuction::wechat_send(recording.automation, "m2");
        ADD_FAILURE() << "keys went out with Shift and Alt held";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.kind(), FailureKind::ModifierHeld);
        EXPECT_EQ(std::get<ModifierHeld>(e.failure()).keys, modifier::kShift | modifier::kAlt);
    }
}

TEST(Stop, AClipboardManagerServingTheSameTextLetsTheBatchGoOn) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "up V") desktop.takeClipboard(desktop.clipboard());
    };
    QStringList log;
    EXPECT_FALSE(stopOf(recording.automation, kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

TEST(Stop, AClipboardWrittenAfterTheSendKeyIsNoConcernOfTheBatch) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        // The user copies something while the next contact's client window is clicked.
        if (what == "button down") desktop.takeClipboard("用户自己复制的");
    };
    QStringList log;
    EXPECT_FALSE(stopOf(recording.automation, kBatch, log));
}

}  // namespace
}  // namespace pakto::test
