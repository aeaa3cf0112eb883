// Whether a stop left a pasted text unsent in the client's field.

#include <gtest/gtest.h>

#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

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
        // The pause after an acting key is part of its step: no stop cuts the operation off in between.
        {"as the name's Enter goes down", "down Enter", 1, false},
        {"as the message's Ctrl+Enter goes down", "down Enter", 2, false},
        {"between the Ctrl and the V of the message's paste", "down Ctrl", 3, false},
    };
    for (const auto& c : cases) {
        test::RecordingContext recording;
        StopRequest request;
        int seen = 0;
        recording.desktop.beforeEvent = [&](const std::string& what) {
            if (what == c.stopAt && ++seen == c.nth) request.request(StopSource::StopButton);
        };
        const auto stop = stopOf(recording.automation, {{u("A")}, {u("m1"), u("m2")}, false}, request);
        if (!stop) {
            ADD_FAILURE() << c.name << ": batch ran through";
            continue;
        }
        EXPECT_EQ(stop->where().pasteLeftUnsent, c.pasteLeftUnsent) << c.name;
    }
}

}  // namespace
}  // namespace pakto::test
