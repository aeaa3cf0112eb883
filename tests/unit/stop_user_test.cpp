// The user's own stops: the window's button, a tap of Esc anywhere and a click on the tool's window.
// A chord whose acting key went out only releases its keys, and a message whose send key went out
// counts as sent.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "automation_error.h"
#include "choreography.h"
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
        test::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        StopRequest request;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.before) c.act(desktop, request);
        };
        const auto stop = stopOf(kBatch, request);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::UserStop) << c.name;
        EXPECT_EQ(stop->stopSource(), c.source) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

TEST(Stop, AStopAfterTheSendKeyCountsThatMessageAsSent) {
    test::BoundRecorder bound;
    StopRequest request;
    int sends = 0;
    bound.desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down Enter" && bound.desktop.held() == std::vector<std::string>{"Ctrl"} && ++sends == 2)
            request.request(StopSource::StopButton);
    };
    const auto stop = stopOf({{u("A"), u("B")}, {u("m1"), u("m2"), u("m3")}, false}, request);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->served(), 0);
    EXPECT_EQ(stop->interrupted(), u("A"));
    EXPECT_EQ(stop->sentOfInterrupted(), 2);
}

TEST(Stop, AStopRequestedOrEscPressedBeforeTheBatchDoesNotCount) {
    test::BoundRecorder bound;
    bound.desktop.tapEscape();
    QStringList log;
    EXPECT_FALSE(stopOf(kBatch, log));
    EXPECT_EQ(log.size(), 2);
}

}  // namespace
}  // namespace pakto::test
