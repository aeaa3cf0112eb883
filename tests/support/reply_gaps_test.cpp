// The oracle of the stand-in's reply gaps, read from the tool's lists, against the choreography's
// times written out: focus, search-focus, paste, open, then paste and send per message.

#include <gtest/gtest.h>

#include "reply_gaps.h"

namespace pakto::test {
namespace {

using standin::ReplyKind;

TEST(ReplyGaps, AreTheChoreographysTimesBetweenTheKeysThatAct) {
    const struct {
        ReplyKind from, to;
        std::optional<int> ms;
    } cases[] = {
        {ReplyKind::Focus, ReplyKind::SearchFocus, 350},  // pause after the click, search's wait, Ctrl, 0.1, F
        {ReplyKind::SearchFocus, ReplyKind::Paste, 550},  // F up, Ctrl up, pause, the paste's opening, Ctrl, 0.1, V
        {ReplyKind::Paste, ReplyKind::Open, 300},         // V up, Ctrl up, pause, Enter
        {ReplyKind::Open, ReplyKind::Paste, 500},         // pause, send's and the paste's openings, Ctrl, 0.1, V
        {ReplyKind::Paste, ReplyKind::Send, 300},         // V up, Ctrl up, pause, Ctrl and Enter together
        {ReplyKind::Send, ReplyKind::Paste, 500},
        {ReplyKind::Send, ReplyKind::Focus, 900},  // pause, two openings, the glide
        {ReplyKind::Focus, ReplyKind::Paste, std::nullopt},
        {ReplyKind::Open, ReplyKind::Send, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::choreographyGapMs(c.from, c.to), c.ms)
            << standin::replyKindName(c.from) << " -> " << standin::replyKindName(c.to);
    EXPECT_EQ(standin::waitsBeforeFirstReplyMs(), 800) << "two openings and the glide";
    EXPECT_EQ(standin::waitsAfterLastReplyMs(), 100) << "the pause after the last send";
    EXPECT_EQ(standin::gapAfterLateReadMs(), 200) << "the Ctrl's release and the pause after the V's release";
}

}  // namespace
}  // namespace pakto::test
