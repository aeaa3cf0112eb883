// What a stop left pasted unsent in the client's field, if anything.

#include <gtest/gtest.h>

#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "pasted.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

struct PendingPasteCase {
    const char* name;
    const char* stopAt;  // the user presses 「停止发送」 as this event goes out for the `nth` time
    int nth;
    std::optional<Pasted> pasteLeftUnsent;
};

// A stop between a paste and the key that acts on it leaves the text in the client's field, where the
// next batch would send it joined to its own; the stop says so, and which text it was, and only then.
TEST(Stop, AStopSaysWhetherAPastedTextWasLeftUnsentInTheClient) {
    const PendingPasteCase cases[] = {
        {"before the name's paste", "clipboard A", 1, std::nullopt},
        {"between the name's paste and Enter", "up V", 1, "A"},
        {"before the message's paste", "clipboard m1", 1, std::nullopt},
        {"between the message's paste and Ctrl+Enter", "up V", 2, "m1"},
        {"after the first message went out", "clipboard m2", 1, std::nullopt},
        // The pause after an acting key is part of its step: no stop cuts the operation off in between.
        {"as the name's Enter goes down", "down Enter", 1, std::nullopt},
        {"as the message's Ctrl+Enter goes down", "down Enter", 2, std::nullopt},
        {"between the Ctrl and the V of the message's paste", "down Ctrl", 3, std::nullopt},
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
