// When a monitor list read at one look still serves the next: only while the desktop announced no
// change since the read began, and for half a second at most.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kept_monitors.h"

namespace pakto {
namespace {

using std::chrono::milliseconds;

const std::vector<Rect> kRead{{0, 0, 1280, 800}, {1280, 0, 1024, 600}};
const TimePoint kReadAt{std::chrono::seconds(100)};

TEST(KeptMonitors, AListStandsWhileNothingWasAnnouncedForHalfASecond) {
    const struct {
        const char* when;
        std::optional<unsigned> before;  // counted right before the read
        std::optional<unsigned> now;     // counted at the next look
        Duration later;
        bool stands;
    } cases[] = {
        {"at once, nothing announced", 3u, 3u, milliseconds(0), true},
        {"499 ms on, nothing announced", 3u, 3u, milliseconds(499), true},
        {"500 ms on, nothing announced", 3u, 3u, milliseconds(500), false},
        {"a change announced", 3u, 4u, milliseconds(1), false},
        {"a desktop that announces nothing", std::nullopt, std::nullopt, milliseconds(1), false},
        {"a watch that stopped listening since", 3u, std::nullopt, milliseconds(1), false},
        {"a clock that went back", 3u, 3u, milliseconds(-1), false},
    };
    for (const auto& c : cases) {
        KeptMonitors kept;
        kept.keep(kRead, c.before, kReadAt);
        const std::vector<Rect>* standing = kept.standing(c.now, kReadAt + c.later);
        EXPECT_EQ(standing != nullptr, c.stands) << c.when;
        if (standing) {
            EXPECT_EQ(*standing, kRead) << c.when;
        }
    }
}

TEST(KeptMonitors, NothingStandsBeforeTheFirstReadNorAfterItIsForgotten) {
    KeptMonitors kept;
    EXPECT_EQ(kept.standing(0u, kReadAt), nullptr);
    kept.keep(kRead, 0u, kReadAt);
    ASSERT_NE(kept.standing(0u, kReadAt + milliseconds(1)), nullptr);
    kept.forget();
    EXPECT_EQ(kept.standing(0u, kReadAt + milliseconds(1)), nullptr);
}

}  // namespace
}  // namespace pakto
