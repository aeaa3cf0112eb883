// The batch's client is the window at the client's point: a later click that brings forward anything
// else stops the batch before that contact's first key, and each batch names its client afresh.

#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "safety_guard.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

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
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        int clicks = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "button down" && ++clicks == 2) desktop.activate(c.inFrontAtBsClick);
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        EXPECT_EQ(stop->where().interrupted, u("B")) << c.name;
        EXPECT_EQ(log, QStringList{u("成功发送消息给A.")}) << c.name;
        EXPECT_EQ(desktop.events().back().what, "button up") << c.name << ": B's click is the last event";
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, EachBatchLearnsItsClientAfresh) {
    test::RecordingContext recording;
    QStringList log;
    runBatch(recording.automation, {{u("A")}, {u("m1")}, false}, log);
    // The user restarted the client between two batches: a new process is the client of the next one.
    recording.desktop.activate(78);
    EXPECT_FALSE(stopOf(recording.automation, kBatch, log));
    EXPECT_EQ(log.size(), 3);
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
        test::RecordingContext recording;
        recording.desktop.placeWindowAtPoint(c.there);
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::NoClientAtPoint) << c.name;
        EXPECT_EQ(std::get<NoClientAtPoint>(stop->failure()).there.shell, c.shell) << c.name;
        EXPECT_EQ(std::get<NoClientAtPoint>(stop->failure()).there.application, c.application) << c.name;
        EXPECT_EQ(stop->where().interrupted, std::nullopt) << c.name;
        EXPECT_TRUE(recording.desktop.events().empty()) << c.name << ": not even the pointer moved";
    }
}

// The window named at (16, 16) is the batch's client: a click that brings forward any other window,
// another of the client's own program included (a chat in a window of its own, a dialog, a login
// window), stops the batch before that contact's first key.
TEST(Stop, AClickThatBringsForwardAnotherWindowThanTheClientsStopsBeforeTheNextKey) {
    struct Case {
        const char* name;
        int click;  // the click that brings it forward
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
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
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
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::ClientGone) << c.name;
        EXPECT_EQ(std::get<ClientGone>(stop->failure()).cameForward.application,
                  RecordingDesktop::applicationOfWindow(c.forward))
            << c.name;
        EXPECT_EQ(log.size(), c.served) << c.name;
        ASSERT_EQ(desktop.events().size(), eventsAtClick + 2) << c.name << ": the click, and not one key";
        EXPECT_EQ(desktop.events().back().what, "button up") << c.name;
    }
}

// The search may show its hits in a pop-up of the client's own, which holds the focus until the Enter
// that opens the chat hands it back.
TEST(Stop, UntilTheChatOpensTheFocusMayMoveAmongTheClientsOwnWindows) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "clipboard A" || what == "clipboard B")
            desktop.activateWindow(RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1));
        if (what == "up Enter") desktop.activate(RecordingDesktop::kClientApplication);
    };
    QStringList log;
    EXPECT_FALSE(stopOf(recording.automation, kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

// The operations run one by one, with no batch around them: each click starts a contact afresh, so the
// next search may show its pop-up again until its Enter.
TEST(Stop, EachClickLetsTheNextSearchMoveTheFocusAmongTheClientsOwnWindows) {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    myfuction::return_wechat_window(recording.automation);
    myfuction::wechat_search(recording.automation, "A");
    myfuction::wechat_send(recording.automation, "m1");
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "clipboard B")
            desktop.activateWindow(RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1));
        if (what == "up Enter") desktop.activate(RecordingDesktop::kClientApplication);
    };
    myfuction::return_wechat_window(recording.automation);
    EXPECT_NO_THROW(myfuction::wechat_search(recording.automation, "B"));
    EXPECT_NO_THROW(myfuction::wechat_send(recording.automation, "m2"));
}

// From the click to the search's Ctrl+F, and from the Enter that opens the chat on, a window of the
// client's own program that holds the focus (a dialog, a notice, a pop-up that kept it) stops the batch
// before the next key: that key and every one after it would go into that window. The stop names the
// window, how many messages went out, and when it came: a window that already held the focus at a key
// of the search may have taken those keys.
TEST(Stop, OutsideTheSearchAnotherWindowOfTheClientStopsTheBatchBeforeTheNextKey) {
    struct Case {
        const char* name;
        std::string comesAt;  // the other window takes the focus as this event goes out
        int occurrence;       // at its how-manieth occurrence in the batch
        std::string lastEvent;
        int sentOfB;
        OtherWindowFocused::When when;
        std::string popUpFrom = {};  // the search's pop-up holds the focus from this event on until then
    };
    const Batch batch{{u("A"), u("B")}, {u("m1"), u("m2"), u("m3")}, false};
    // "up Enter" ends the search's Enter and each Ctrl+Enter: A's search, A's three messages, then B's.
    // "down Ctrl" begins each chord: A's Ctrl+F, the search's two, three for each of A's messages, then
    // B's Ctrl+F.
    using When = OtherWindowFocused::When;
    const Case cases[] = {
        {"a dialog as B's Ctrl+F began", "down Ctrl", 13, "up Ctrl", 0, When::BeforeTheSearch},
        {"a dialog right after B's chat opened", "up Enter", 5, "up Enter", 0, When::AfterTheChatOpened},
        {"a dialog after B's first message went out", "up Enter", 6, "up Ctrl", 1, When::AfterTheChatOpened},
        {"the search's pop-up that never handed the focus back", "clipboard B", 1, "up Enter", 0, When::SinceTheSearch},
        {"a dialog in place of the search's pop-up as B's chat opened", "up Enter", 5, "up Enter", 0,
         When::AfterTheChatOpened, "clipboard B"},
    };
    const WindowId dialog = RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1);
    const WindowId popUp = RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 2);
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        int seen = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "button down") desktop.activate(RecordingDesktop::kClientApplication);
            if (what == c.popUpFrom) desktop.activateWindow(popUp);
            if (what == c.comesAt && ++seen == c.occurrence) desktop.activateWindow(dialog);
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, batch, log);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        ASSERT_EQ(stop->kind(), FailureKind::OtherWindowFocused) << c.name;
        const auto& other = std::get<OtherWindowFocused>(stop->failure());
        EXPECT_EQ(other.focused.title, "微信窗口 201") << c.name;
        EXPECT_EQ(other.when, c.when) << c.name;
        EXPECT_EQ(stop->where().interrupted, u("B")) << c.name;
        EXPECT_EQ(stop->where().sentOfInterrupted, c.sentOfB) << c.name;
        EXPECT_EQ(log, QStringList{u("成功发送消息给A.")}) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name << ": not one key after it came";
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

// Once the chat is open, a window of the client's own in front is read again while it may still be
// handing the focus back; what came forward meanwhile is told as it would be at any other key: the
// tool's own window is the user's stop, another program's or none the focus lost.
TEST(Stop, WhatCameForwardWhileTheClientsOtherWindowSettledIsToldAsItselfBeforeTheKey) {
    const struct {
        const char* name;
        WindowId meanwhile;
        FailureKind kind;
    } cases[] = {
        {"the dialog stays", RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1),
         FailureKind::OtherWindowFocused},
        {"the user clicks the tool's window", RecordingDesktop::kOwnWindow, FailureKind::UserStop},
        {"another program's window", RecordingDesktop::mainWindowOf(77), FailureKind::FocusLost},
        {"no window", 0, FailureKind::FocusLost},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        SafetyGuard& guard = recording.automation.guard();
        guard.lockFocusToActiveApplication();
        guard.lockToClientWindow();
        desktop.activateWindow(RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1));
        desktop.duringWait = [&] { desktop.activateWindow(c.meanwhile); };
        std::optional<FailureKind> stopped;
        try {
            guard.beforeKeys();
        } catch (const AutomationError& e) {
            stopped = e.kind();
        }
        EXPECT_EQ(stopped, c.kind) << c.name;
    }
}

}  // namespace
}  // namespace pakto::test
