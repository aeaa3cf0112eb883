// The user's own stops: the window's button, a tap of Esc anywhere and a click on the tool's window.
// A chord whose acting key went out only releases its keys, and a message whose send key went out
// counts as sent.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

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
        {"Esc tapped as the glide ends, before its click", "move 16,16",
         [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); }, StopSource::Escape, "move 16,16"},
        {"the tool's window clicked before the search's Enter", "up V",
         [](RecordingDesktop& d, StopRequest&) { d.activate(RecordingDesktop::kOwnApplication); },
         StopSource::OwnWindow, "up Ctrl"},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        StopRequest request;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.before) c.act(desktop, request);
        };
        const auto stop = stopOf(recording.automation, kBatch, request);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::UserStop) << c.name;
        EXPECT_EQ(std::get<UserStop>(stop->failure()).source, c.source) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, AStopAfterTheSendKeyCountsThatMessageAsSent) {
    test::RecordingContext recording;
    StopRequest request;
    int sends = 0;
    recording.desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down Enter" && recording.desktop.held() == std::vector<std::string>{"Ctrl"} && ++sends == 2)
            request.request(StopSource::StopButton);
    };
    const auto stop = stopOf(recording.automation, {{u("A"), u("B")}, {u("m1"), u("m2"), u("m3")}, false}, request);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->where().served, 0);
    EXPECT_EQ(stop->where().interrupted, u("A"));
    EXPECT_EQ(stop->where().sentOfInterrupted, 2);
}

TEST(Stop, AStopRequestedOrEscPressedBeforeTheBatchDoesNotCount) {
    test::RecordingContext recording;
    recording.desktop.tapEscape();
    QStringList log;
    EXPECT_FALSE(stopOf(recording.automation, kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

// The click on Send starts the listening: an Esc before it is the user's own business, one after it
// stops the batch however long the batch took to start, before anything reaches the client.
TEST(Stop, AnEscAfterTheClickThatStartsTheBatchStopsItBeforeItsFirstEvent) {
    for (const bool afterTheClick : {false, true}) {
        test::RecordingContext recording;
        if (!afterTheClick) recording.desktop.tapEscape();
        myfuction::listen_for_escape(recording.automation, {});
        if (afterTheClick) recording.desktop.tapEscape();
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        if (!afterTheClick) {
            EXPECT_FALSE(stop) << "an Esc before the click";
            continue;
        }
        ASSERT_TRUE(stop) << "batch ran through";
        EXPECT_EQ(std::get<UserStop>(stop->failure()).source, StopSource::Escape);
        EXPECT_TRUE(recording.desktop.events().empty());
        EXPECT_EQ(recording.desktop.elapsed(), Duration{0});
    }
}

struct EscapeAroundSendCase {
    const char* name;
    InputTime clockAtZero;      // the platform's input clock at virtual time 0
    std::vector<int> tapsAtMs;  // virtual time of each tap of Esc
    InputTime send;             // the input clock's time of the click on Send
    int listenAtMs;             // when the window's thread comes to that click
    bool stops;
};

// An Esc counts from the click on Send by the platform's own times of both, however late the window's
// thread comes to the click: at 1.45 s here, after the Esc. The input clock is 32 bits of
// milliseconds and wraps around; 4294966796 is 500 ms before it does.
TEST(Stop, AnEscCountsFromTheClickOnSendByTheirOwnTimesHoweverLateTheWindowCameToTheClick) {
    const EscapeAroundSendCase cases[] = {
        {"an Esc 0.7 s after Send", 0, {1700}, 1000, 2450, true},
        {"an Esc 0.2 s before Send", 0, {800}, 1000, 2450, false},
        {"an Esc in Send's own millisecond", 0, {1000}, 1000, 2450, true},
        {"an Esc a millisecond before Send", 0, {999}, 1000, 2450, false},
        {"an Esc before Send and another after it", 0, {800, 1700}, 1000, 2450, true},
        {"an Esc after Send, the window on time before it", 0, {1700}, 1000, 1000, true},
        {"the clock wraps between Send and the Esc", 4294966796u, {700}, 4294967096u, 2450, true},
        {"the clock wraps between the Esc and Send", 4294966796u, {300}, 200, 2450, false},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        desktop.inputClockAtZero = c.clockAtZero;
        const auto atMs = [&](int ms) { desktop.spend(std::chrono::milliseconds(ms) - desktop.elapsed()); };
        bool listened = false;
        for (const int tap : c.tapsAtMs) {
            if (!listened && tap > c.listenAtMs) {
                atMs(c.listenAtMs);
                myfuction::listen_for_escape(recording.automation, {c.send});
                listened = true;
            }
            atMs(tap);
            desktop.tapEscape();
        }
        if (!listened) {
            atMs(c.listenAtMs);
            myfuction::listen_for_escape(recording.automation, {c.send});
        }
        const Duration started = desktop.elapsed();
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        if (!c.stops) {
            EXPECT_FALSE(stop) << c.name;
            continue;
        }
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(std::get<UserStop>(stop->failure()).source, StopSource::Escape) << c.name;
        EXPECT_TRUE(desktop.events().empty()) << c.name;
        EXPECT_EQ(desktop.elapsed(), started) << c.name;
    }
}

struct WaitStopCase {
    const char* name;
    Duration at;  // virtual time of the user's stop, inside a wait with nothing held
    Duration stoppedAt;
    std::size_t events;  // what reached the client before it
    int served;
};

// A stop ends the wait under way at its next look, 50 ms on, not when the wait was due to end; a contact
// whose last send key went out before the pause that the stop cut counts as served.
TEST(Stop, AStopDuringAWaitEndsItAtTheNextLook) {
    using namespace std::chrono_literals;
    const WaitStopCase cases[] = {
        // The two opening waits run from 0 to 0.3 s, looking every 50 ms.
        {"stop button in the opening waits", 50ms, 100ms, 0, 0},
        // The search's Enter goes down at 2.0 s, the 42nd event, and its pause would end at 2.1 s.
        {"stop button in the pause after the search's Enter", 2000ms, 2050ms, 42, 0},
        // The message's Ctrl+Enter goes down at 2.8 s, the last of 55 events, and its pause would end at 2.9 s.
        {"stop button in the pause after the send key", 2800ms, 2850ms, 55, 1},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        StopRequest request;
        desktop.duringWait = [&] {
            if (desktop.elapsed() >= c.at) request.request(StopSource::StopButton);
        };
        const auto stop = stopOf(recording.automation, kBatch, request);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(std::get<UserStop>(stop->failure()).source, StopSource::StopButton) << c.name;
        EXPECT_EQ(desktop.elapsed(), c.stoppedAt) << c.name;
        EXPECT_EQ(desktop.events().size(), c.events) << c.name;
        EXPECT_EQ(stop->where().served, c.served) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

struct WokenStopCase {
    const char* name;
    Duration moved;      // virtual time the user's hand moved the mouse before the stop; 0: it did not
    Duration at;         // virtual time of the user's stop
    bool escape;         // a tap of Esc, else the stop button
    Duration heardAt;    // when the batch stopped
    std::size_t events;  // what reached the client, the releases that the stop made included
    const char* lastEvent;
    Duration lastEventAt;
    int served;
};

// Where the desktop's naps wake at the user's input and at the stop request, a stop ends the wait under
// way at the very moment it comes, with nothing held or inside a chord, and what was held goes up then;
// in a wait's last 50 ms too. Input wakes the wait as well, and the next look then waits its interval:
// the stop button that the moving hand reaches within it is still heard within 5 ms. Alike where a
// wait's last stretch is a nap of its own.
TEST(Stop, AStopEndsAWaitAtOnceWhereTheNapsWakeAtInput) {
    using namespace std::chrono_literals;
    const WokenStopCase cases[] = {
        // The search's Enter goes down at 2.0 s, the 42nd event, and its pause would end at 2.1 s.
        {"stop button in the pause after the search's Enter", 0ms, 2030ms, false, 2030ms, 42, "up Enter", 2000ms, 0},
        {"stop button in the last 50 ms of that pause", 0ms, 2080ms, false, 2080ms, 42, "up Enter", 2000ms, 0},
        {"Esc in the last 50 ms of that pause", 0ms, 2090ms, true, 2090ms, 42, "up Enter", 2000ms, 0},
        {"the hand moves, then clicks the stop button", 2030ms, 2031ms, false, 2035ms, 42, "up Enter", 2000ms, 0},
        {"the hand moves, then clicks the stop button late in the look's interval", 2030ms, 2072ms, false, 2075ms, 42,
         "up Enter", 2000ms, 0},
        // The message's paste: its Ctrl goes down at 2.4 s, the 48th event, and its V was due at 2.5 s.
        {"stop button between the Ctrl and the V of the message", 0ms, 2430ms, false, 2430ms, 49, "up Ctrl", 2430ms, 0},
        {"Esc between the Ctrl and the V of the message", 0ms, 2441ms, true, 2441ms, 49, "up Ctrl", 2441ms, 0},
        // The Ctrl+Enter is the last of 55 events, and its pause would end at 2.9 s.
        {"Esc in the pause after the send key", 0ms, 2820ms, true, 2820ms, 55, "up Ctrl", 2800ms, 1},
    };
    for (const auto& c : cases)
        for (const bool napsOnTime : {false, true}) {
            test::RecordingContext recording;
            RecordingDesktop& desktop = recording.desktop;
            desktop.napsWake = true;
            desktop.napsOnTime = napsOnTime;
            const std::string where = std::string(c.name) + (napsOnTime ? ", naps on time" : "");
            StopRequest request;
            if (c.moved > 0ms) desktop.userActsAt(c.moved, [] {});
            desktop.userActsAt(c.at, [&] {
                if (c.escape) {
                    desktop.tapEscape();
                } else {
                    request.request(StopSource::StopButton);
                }
            });
            const auto stop = stopOf(recording.automation, kBatch, request);
            ASSERT_TRUE(stop) << where << ": batch ran through";
            EXPECT_EQ(std::get<UserStop>(stop->failure()).source,
                      c.escape ? StopSource::Escape : StopSource::StopButton)
                << where;
            EXPECT_EQ(desktop.elapsed(), c.heardAt) << where;
            ASSERT_EQ(desktop.events().size(), c.events) << where;
            EXPECT_EQ(desktop.events().back().what, c.lastEvent) << where;
            EXPECT_EQ(desktop.events().back().at, c.lastEventAt) << where;
            EXPECT_EQ(stop->where().served, c.served) << where;
            EXPECT_TRUE(desktop.held().empty()) << where;
        }
}

}  // namespace
}  // namespace pakto::test
