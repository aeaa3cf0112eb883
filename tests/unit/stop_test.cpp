// Every way a batch can stop part-way: a platform failure at any step, the fail-safe corner and the
// focus guard. Each must end the batch right there, with nothing after it and nothing left held down.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "send_batch.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const Batch kBatch{{u("A"), u("B")}, {u("m1")}, false};

std::vector<RecordedEvent> recordGoodBatch() {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    QStringList log;
    runBatch(kBatch, log);
    return desktop.events();
}

// How the batch stopped; nothing when it ran through.
std::optional<BatchStopped> stopOf(const Batch& batch, QStringList& log) {
    try {
        runBatch(batch, log);
    } catch (const BatchStopped& stop) {
        return stop;
    }
    return std::nullopt;
}

struct LogOnly : BatchListener {
    void served(const QString&) override {}
};

bool isRelease(const std::string& what) { return what.rfind("up ", 0) == 0 || what == "button up"; }

TEST(Stop, PlatformFailureAtEveryStepKeepsThePrefixAndReleasesEverything) {
    const auto good = recordGoodBatch();
    for (size_t failAt = 0; failAt < good.size(); ++failAt) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        size_t seen = 0;
        desktop.beforeEvent = [&](const std::string&) {
            if (seen++ == failAt) throw AutomationError(FailureKind::Platform, "X");
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << "step " << failAt;

        const auto& got = desktop.events();
        ASSERT_GE(got.size(), failAt);
        for (size_t i = 0; i < failAt; ++i) ASSERT_EQ(got[i].what, good[i].what) << failAt;
        for (size_t i = failAt; i < got.size(); ++i)
            EXPECT_TRUE(isRelease(got[i].what)) << "after a failure only releases: " << got[i].what;
        EXPECT_TRUE(desktop.held().empty()) << "step " << failAt;
        const bool firstContactDone = failAt >= good.size() / 2;
        EXPECT_EQ(log.size(), firstContactDone ? 1 : 0) << "step " << failAt;
        EXPECT_EQ(stop->kind(), FailureKind::Platform) << "step " << failAt;
        EXPECT_EQ(stop->served(), log.size()) << "step " << failAt;
        EXPECT_EQ(stop->interrupted(), firstContactDone ? u("B") : u("A")) << "step " << failAt;
    }
}

TEST(Stop, ADesktopThatCannotTakeInputStopsBeforeAnyContact) {
    testing::BoundRecorder bound;
    bound.desktop.failReadiness("没有 XTEST 扩展");
    QStringList log;
    const auto stop = stopOf(kBatch, log);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->kind(), FailureKind::NotReady);
    EXPECT_EQ(stop->served(), 0);
    EXPECT_EQ(stop->interrupted(), std::nullopt);
    EXPECT_TRUE(bound.desktop.events().empty());
}

TEST(Stop, TheFocusLockLastsOneContact) {
    testing::BoundRecorder bound;
    QStringList log;
    runBatch({{u("A")}, {u("m1")}, false}, log);
    // Between batches the client may lose the focus to anyone; keys sent outside a contact's turn
    // are not held to the last contact's client.
    bound.desktop.activate(77);
    EXPECT_NO_THROW(myfuction::wechat_send("m2"));
}

TEST(Stop, FailSafeCornerStopsTheGlideAndEveryLaterStep) {
    const Point corners[] = {{0, 0}, {1919, 0}, {0, 1079}, {1919, 1079}};
    for (Point corner : corners) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        int moves = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what.rfind("move ", 0) == 0) ++moves;
        };
        desktop.duringWait = [&] {
            // The user shoves the pointer into the corner while the glide waits between two steps.
            if (moves == 5) desktop.placePointer(corner);
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << "batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::FailSafe);
        EXPECT_EQ(stop->interrupted(), u("A"));
        EXPECT_EQ(moves, 5) << "no step after the one that found the corner";
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST(Stop, FailSafeIsCheckedBeforeAChordButNeverInsideIt) {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down F") desktop.placePointer({0, 0});
    };
    QStringList log;
    const auto stop = stopOf(kBatch, log);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind(), FailureKind::FailSafe);
    const auto timeline = testing::render(desktop.events());
    const auto reference = testing::forwardAndSearch(0, "A");
    // The chord in progress finishes, and the next chord (the Ctrl+A before the paste) is never started.
    EXPECT_EQ(timeline, testing::Timeline(reference.begin(), reference.begin() + 7));
}

struct FocusCase {
    const char* name;
    ApplicationId activeAfterClick;  // who holds the focus once the client was clicked
    const char* switchBefore;        // an event before which another application takes the focus
    ApplicationId thief;
    size_t keyEventsExpected;        // key events that went out before the stop
};

TEST(Stop, FocusGuardStopsBeforeAKeyReachesAnotherApplication) {
    const FocusCase cases[] = {
        {"click brought the tool itself forward", RecordingDesktop::kOwnApplication, nullptr, 0, 0},
        {"no window active after the click", 0, nullptr, 0, 0},
        {"a notification takes the focus before the paste", RecordingDesktop::kClientApplication,
         "clipboard A", 77, 8},
        {"another application comes forward before Enter", RecordingDesktop::kClientApplication,
         "up V", 77, 12},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        desktop.activate(c.activeAfterClick);
        bool switched = false;
        desktop.beforeEvent = [&](const std::string& what) {
            if (c.switchBefore && !switched && what == c.switchBefore) {
                desktop.activate(c.thief);
                switched = true;
            }
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::FocusLost) << c.name;
        size_t keyEvents = 0;
        for (const auto& e : desktop.events())
            if (e.what.rfind("down ", 0) == 0 || e.what.rfind("up ", 0) == 0) ++keyEvents;
        EXPECT_EQ(keyEvents, c.keyEventsExpected) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

struct ClientCase {
    const char* name;
    ApplicationId inFrontAtBsClick;  // what B's click at the client's point brings forward
    FailureKind kind;
};

// The client of a batch is the application the first contact's click brought forward. When a later
// click brings anything else (the client's window was closed, minimized or replaced), not one key of
// that contact goes out and it is not logged as served.
TEST(Stop, EveryLaterContactMustFindTheFirstContactsClientInFront) {
    const ClientCase cases[] = {
        {"another program lay beneath the client", 77, FailureKind::ClientGone},
        {"nothing lay beneath the client", 0, FailureKind::ClientGone},
        {"the tool's own window lay beneath", RecordingDesktop::kOwnApplication, FailureKind::ClientGone},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        int clicks = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "button down" && ++clicks == 2) desktop.activate(c.inFrontAtBsClick);
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        EXPECT_EQ(stop->interrupted(), u("B")) << c.name;
        EXPECT_EQ(log, QStringList{u("成功发送消息给A.")}) << c.name;
        EXPECT_EQ(desktop.events().back().what, "button up") << c.name << ": B's click is the last event";
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, EachBatchLearnsItsClientAfresh) {
    testing::BoundRecorder bound;
    QStringList log;
    runBatch({{u("A")}, {u("m1")}, false}, log);
    // The user restarted the client between two batches: a new process is the client of the next one.
    bound.desktop.activate(78);
    EXPECT_FALSE(stopOf(kBatch, log));
    EXPECT_EQ(log.size(), 3);
}

TEST(Stop, APointerAlreadyInACornerMeansTheBatchNeverStarts) {
    testing::BoundRecorder bound;
    bound.desktop.placePointer({1919, 0});
    QStringList log;
    const auto stop = stopOf(kBatch, log);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->kind(), FailureKind::CornerAtStart);
    EXPECT_EQ(stop->interrupted(), std::nullopt);
    EXPECT_TRUE(bound.desktop.events().empty());
}

TEST(Stop, AForegroundThatIsEmptyForAMomentIsReadAgainOnTheDesktopsClock) {
    for (const int blankReads : {1, SafetyGuard::kForegroundRereads, SafetyGuard::kForegroundRereads + 1}) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "up V") desktop.blankForeground(blankReads);
        };
        QStringList log;
        const auto stop = stopOf({{u("A")}, {u("m1")}, false}, log);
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
        {"Shift held before the search's Enter", "up V",
         [](RecordingDesktop& d) { d.holdModifiers(modifier::kShift); }, FailureKind::ModifierHeld, "up Ctrl"},
        {"Win held before the first chord", "button up",
         [](RecordingDesktop& d) { d.holdModifiers(modifier::kSuper); }, FailureKind::ModifierHeld, "button up"},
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
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.before) c.act(desktop);
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
        EXPECT_TRUE(log.isEmpty()) << c.name;
    }
}

TEST(Stop, TheGuardNamesTheHeldKeysAndAllowsTheToolsOwnControl) {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    bool heldControlDuringChord = false;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down V") heldControlDuringChord = desktop.modifiersDown() == modifier::kControl;
    };
    EXPECT_NO_THROW(myfuction::wechat_send("m1"));
    EXPECT_TRUE(heldControlDuringChord);

    desktop.holdModifiers(modifier::kShift | modifier::kAlt);
    try {
        myfuction::wechat_send("m2");
        ADD_FAILURE() << "keys went out with Shift and Alt held";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.kind(), FailureKind::ModifierHeld);
        EXPECT_EQ(e.heldModifiers(), modifier::kShift | modifier::kAlt);
    }
}

TEST(Stop, AClipboardManagerServingTheSameTextLetsTheBatchGoOn) {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "up V") desktop.takeClipboard(desktop.clipboard());
    };
    QStringList log;
    EXPECT_FALSE(stopOf(kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

TEST(Stop, AClipboardWrittenAfterTheSendKeyIsNoConcernOfTheBatch) {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        // The user copies something while the next contact's client window is clicked.
        if (what == "button down") desktop.takeClipboard("用户自己复制的");
    };
    QStringList log;
    EXPECT_FALSE(stopOf(kBatch, log));
}

struct UserStopCase {
    const char* name;
    const char* before;  // the event before which the user acts
    std::function<void(RecordingDesktop&, StopRequest&)> act;
    StopSource source;
    const char* lastEvent;  // what reached the client last
};

// The user's own stops: the window's button (a request from another thread), a tap of Esc anywhere,
// and a click on the tool's window in the middle of a contact. Each comes between two steps: a chord
// under way finishes, the next one never starts, and nothing stays held.
TEST(Stop, TheUsersStopsComeBetweenStepsAndNeverInsideAChord) {
    const UserStopCase cases[] = {
        {"stop button during the search's Ctrl+F", "down F",
         [](RecordingDesktop&, StopRequest& r) { r.request(StopSource::StopButton); }, StopSource::StopButton,
         "up Ctrl"},
        {"Esc tapped during the message's Ctrl+V", "down V",
         [](RecordingDesktop& d, StopRequest&) {
             if (d.clipboard() == "m1") d.tapEscape();
         },
         StopSource::Escape, "up Ctrl"},
        {"Esc tapped as the glide ends, before its click", "move 16,16", [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         StopSource::Escape, "move 16,16"},
        {"the tool's window clicked before the search's Enter", "up V",
         [](RecordingDesktop& d, StopRequest&) { d.activate(RecordingDesktop::kOwnApplication); },
         StopSource::OwnWindow, "up Ctrl"},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        StopRequest request;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.before) c.act(desktop, request);
        };
        LogOnly listener;
        std::optional<BatchStopped> stop;
        try {
            runBatch(kBatch, listener, &request);
        } catch (const BatchStopped& s) {
            stop = s;
        }
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::UserStop) << c.name;
        EXPECT_EQ(stop->stopSource(), c.source) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, AStopAfterTheSendKeyCountsThatMessageAsSent) {
    testing::BoundRecorder bound;
    StopRequest request;
    int sends = 0;
    bound.desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down Enter" && bound.desktop.held() == std::vector<std::string>{"Ctrl"} && ++sends == 2)
            request.request(StopSource::StopButton);
    };
    LogOnly listener;
    try {
        runBatch({{u("A"), u("B")}, {u("m1"), u("m2"), u("m3")}, false}, listener, &request);
        FAIL() << "batch ran through";
    } catch (const BatchStopped& stop) {
        EXPECT_EQ(stop.served(), 0);
        EXPECT_EQ(stop.interrupted(), u("A"));
        EXPECT_EQ(stop.sentOfInterrupted(), 2);
    }
}

struct PendingPasteCase {
    const char* name;
    const char* stopAt;  // the user presses 「停止发送」 as this event goes out for the `nth` time
    int nth;
    bool pasteLeftUnsent;
};

// A stop between a paste and the key that acts on it leaves the text in the client's field, where the
// next batch would send it joined to its own; the stop says so, and only then.
TEST(Stop, AStopSaysWhetherAPastedTextWasLeftUnsentInTheClient) {
    const PendingPasteCase cases[] = {
        {"before the name's paste", "clipboard A", 1, false},
        {"between the name's paste and Enter", "up V", 1, true},
        {"before the message's paste", "clipboard m1", 1, false},
        {"between the message's paste and Ctrl+Enter", "up V", 2, true},
        {"after the first message went out", "clipboard m2", 1, false},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        StopRequest request;
        int seen = 0;
        bound.desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.stopAt && ++seen == c.nth) request.request(StopSource::StopButton);
        };
        LogOnly listener;
        try {
            runBatch({{u("A")}, {u("m1"), u("m2")}, false}, listener, &request);
            ADD_FAILURE() << c.name << ": batch ran through";
        } catch (const BatchStopped& stop) {
            EXPECT_EQ(stop.pasteLeftUnsent(), c.pasteLeftUnsent) << c.name;
        }
    }
}

TEST(Stop, AStopRequestedOrEscPressedBeforeTheBatchDoesNotCount) {
    testing::BoundRecorder bound;
    bound.desktop.tapEscape();
    QStringList log;
    EXPECT_FALSE(stopOf(kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

}  // namespace
}  // namespace pakto
