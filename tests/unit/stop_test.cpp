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

TEST(Stop, FailSafeOnceAChordsActingKeyIsDownOnlyLetsItsKeysGo) {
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
    // F was on its way: the chord only releases its keys; the clipboard write that follows is no
    // input event, and the next chord is never started.
    EXPECT_EQ(timeline, testing::Timeline(reference.begin(), reference.begin() + 8));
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
         "clipboard A", 77, 4},
        {"another application comes forward before Enter", RecordingDesktop::kClientApplication,
         "up V", 77, 8},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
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
// and a click on the tool's window in the middle of a contact. Each comes once a chord's acting key
// went out or between two steps: the chord only releases its keys, the next one never starts, and
// nothing stays held.
TEST(Stop, TheUsersStopsAfterAnActingKeyOnlyReleaseTheChord) {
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
        {"between the Ctrl and the V of the message's paste", "down Ctrl", 3, false},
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

struct ChordCheckCase {
    const char* name;
    int ctrl;  // the user acts as the n-th Ctrl goes down: 1 Ctrl+F, 2 and 3 Ctrl+V, 4 Ctrl+Enter
    std::function<void(RecordingDesktop&, StopRequest&)> act;
    FailureKind kind;
};

// Every check is read before every key press, inside a chord too: what comes between the Ctrl and the
// V of a paste (or the Enter of a send) keeps that key from going out, and the Ctrl is let go at once.
TEST(Stop, EachCheckInsideAChordKeepsTheNextKeyFromGoingOutAndReleasesTheHeldOnes) {
    const ChordCheckCase cases[] = {
        {"stop button before the V of the message's paste", 3,
         [](RecordingDesktop&, StopRequest& r) { r.request(StopSource::StopButton); }, FailureKind::UserStop},
        {"Esc before the V of the name's paste", 2, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop},
        {"Esc before the F of Ctrl+F", 1, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop},
        {"Esc before the Enter of Ctrl+Enter", 4, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop},
        {"pointer in a corner before the V", 3, [](RecordingDesktop& d, StopRequest&) { d.placePointer({0, 0}); },
         FailureKind::FailSafe},
        {"another program takes the focus before the V", 3,
         [](RecordingDesktop& d, StopRequest&) { d.activate(77); }, FailureKind::FocusLost},
        {"the tool's window clicked before the Enter", 4,
         [](RecordingDesktop& d, StopRequest&) { d.activate(RecordingDesktop::kOwnApplication); },
         FailureKind::UserStop},
        {"Shift held before the V", 3,
         [](RecordingDesktop& d, StopRequest&) { d.holdModifiers(modifier::kShift); }, FailureKind::ModifierHeld},
        {"another program copies before the V", 3,
         [](RecordingDesktop& d, StopRequest&) { d.takeClipboard("别的内容"); }, FailureKind::ClipboardChanged},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        StopRequest request;
        int ctrls = 0;
        size_t actedAt = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "down Ctrl" && ++ctrls == c.ctrl) {
                c.act(desktop, request);
                actedAt = desktop.events().size();
            }
        };
        LogOnly listener;
        std::optional<BatchStopped> stop;
        try {
            runBatch({{u("A")}, {u("m1")}, false}, listener, &request);
        } catch (const BatchStopped& s) {
            stop = s;
        }
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        const auto& events = desktop.events();
        ASSERT_EQ(events.size(), actedAt + 2) << c.name << ": the Ctrl and its release, nothing else";
        EXPECT_EQ(events[actedAt].what, "down Ctrl") << c.name;
        EXPECT_EQ(events[actedAt + 1].what, "up Ctrl") << c.name;
        // Let go of at once, not after the chord's interval.
        EXPECT_EQ(events[actedAt + 1].at - events[actedAt].at, std::chrono::milliseconds(c.ctrl == 4 ? 0 : 100))
            << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, AWindowAtTheClientsPointThatIsNoClientIsRefusedBeforeAnyEvent) {
    struct Case {
        const char* name;
        WindowId there;
        bool shell;
        ApplicationId application;
    };
    const Case cases[] = {
        {"the tool's own window", RecordingDesktop::kOwnWindow, false, RecordingDesktop::kOwnApplication},
        {"the desktop", RecordingDesktop::kShellWindow, true, RecordingDesktop::kShellApplication},
        {"no window at all", 0, false, 0},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        bound.desktop.placeWindowAtPoint(c.there);
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::NoClientAtPoint) << c.name;
        EXPECT_EQ(stop->window().shell, c.shell) << c.name;
        EXPECT_EQ(stop->window().application, c.application) << c.name;
        EXPECT_EQ(stop->interrupted(), std::nullopt) << c.name;
        EXPECT_TRUE(bound.desktop.events().empty()) << c.name << ": not even the pointer moved";
    }
}

// The window named at (16, 16) is the batch's client: a click that brings forward any other window,
// another of the client's own program included (a chat in a window of its own, a dialog, a login
// window), stops the batch before that contact's first key.
TEST(Stop, AClickThatBringsForwardAnotherWindowThanTheClientsStopsBeforeTheNextKey) {
    struct Case {
        const char* name;
        int click;          // the click that brings it forward
        WindowId forward;
        size_t served;
    };
    const WindowId secondClientWindow = RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1);
    const Case cases[] = {
        {"a second window of the client at a later contact", 2, secondClientWindow, 1},
        {"a second window of the client at the first contact", 1, secondClientWindow, 0},
        {"another program's window at the first contact", 1, RecordingDesktop::mainWindowOf(77), 0},
    };
    for (const auto& c : cases) {
        testing::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        desktop.placeWindowAtPoint(RecordingDesktop::kClientWindow);
        int clicks = 0;
        size_t eventsAtClick = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "button down" && ++clicks == c.click) {
                desktop.activateWindow(c.forward);
                eventsAtClick = desktop.events().size();
            }
        };
        QStringList log;
        const auto stop = stopOf(kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::ClientGone) << c.name;
        EXPECT_EQ(stop->window().application, RecordingDesktop::applicationOfWindow(c.forward)) << c.name;
        EXPECT_EQ(log.size(), c.served) << c.name;
        ASSERT_EQ(desktop.events().size(), eventsAtClick + 2) << c.name << ": the click, and not one key";
        EXPECT_EQ(desktop.events().back().what, "button up") << c.name;
    }
}

TEST(Stop, WithinATurnTheFocusMayMoveAmongTheClientsOwnWindows) {
    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        // The client's search opens a pop-up of its own; each click brings the main window back.
        if (what == "clipboard A" || what == "clipboard B")
            desktop.activateWindow(RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1));
        if (what == "button down") desktop.activate(RecordingDesktop::kClientApplication);
    };
    QStringList log;
    EXPECT_FALSE(stopOf(kBatch, log));
    EXPECT_EQ(log.size(), 2);
}


}  // namespace
}  // namespace pakto
