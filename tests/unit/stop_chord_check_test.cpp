// Every check is read before every key press inside a chord too, so a stop or a guard's finding
// between the Ctrl and the V of a paste keeps the V from going out; the stop and the polled checks are
// read all through the chord's interval too, so the Ctrl is let go of long before the V was due.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

struct ChordCheckCase {
    const char* name;
    int ctrl;  // the user acts as the n-th Ctrl goes down: 1 Ctrl+F, 2 and 4 Ctrl+A, 3 and 5 Ctrl+V, 6 Ctrl+Enter
    std::function<void(RecordingDesktop&, StopRequest&)> act;
    FailureKind kind;
    // From the Ctrl going down to its release: at the first look of the interval (5 ms), at once where the
    // chord has no interval, and when the next key was due for what only that key's own checks read.
    std::chrono::milliseconds releasedAfter;
};

// Every check is read before every key press, inside a chord too: what comes between the Ctrl and the
// V of a paste (or the Enter of a send) keeps that key from going out, and the Ctrl is let go at once.
TEST(Stop, EachCheckInsideAChordKeepsTheNextKeyFromGoingOutAndReleasesTheHeldOnes) {
    const ChordCheckCase cases[] = {
        {"stop button before the V of the message's paste", 5,
         [](RecordingDesktop&, StopRequest& r) { r.request(StopSource::StopButton); }, FailureKind::UserStop, 5ms},
        {"Esc before the V of the name's paste", 3, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop, 5ms},
        {"Esc before the F of Ctrl+F", 1, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop, 5ms},
        {"Esc before the A of the Ctrl+A before the message's paste", 4,
         [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); }, FailureKind::UserStop, 0ms},
        {"Esc before the Enter of Ctrl+Enter", 6, [](RecordingDesktop& d, StopRequest&) { d.tapEscape(); },
         FailureKind::UserStop, 0ms},
        {"pointer in a corner before the V", 5,
         [](RecordingDesktop& d, StopRequest&) {
             d.placePointer({0, 0});
         },
         FailureKind::FailSafe, 5ms},
        {"another program takes the focus before the V", 5, [](RecordingDesktop& d, StopRequest&) { d.activate(77); },
         FailureKind::FocusLost, 5ms},
        {"the tool's window clicked before the Enter", 6,
         [](RecordingDesktop& d, StopRequest&) { d.activate(RecordingDesktop::kOwnApplication); },
         FailureKind::UserStop, 0ms},
        {"Shift held before the V", 5, [](RecordingDesktop& d, StopRequest&) { d.holdModifiers(modifier::kShift); },
         FailureKind::ModifierHeld, 5ms},
        {"another program copies before the V", 5,
         [](RecordingDesktop& d, StopRequest&) { d.takeClipboard("别的内容"); }, FailureKind::ClipboardChanged, 100ms},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        StopRequest request;
        int ctrls = 0;
        size_t actedAt = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "down Ctrl" && ++ctrls == c.ctrl) {
                c.act(desktop, request);
                actedAt = desktop.events().size();
            }
        };
        const auto stop = stopOf(recording.automation, {{u("A")}, {u("m1")}, false}, request);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), c.kind) << c.name;
        const auto& events = desktop.events();
        ASSERT_EQ(events.size(), actedAt + 2) << c.name << ": the Ctrl and its release, nothing else";
        EXPECT_EQ(events[actedAt].what, "down Ctrl") << c.name;
        EXPECT_EQ(events[actedAt + 1].what, "up Ctrl") << c.name;
        EXPECT_EQ(events[actedAt + 1].at - events[actedAt].at, c.releasedAfter) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pakto::test
