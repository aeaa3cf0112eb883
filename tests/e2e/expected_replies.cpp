/*
 * Builds the reply lines a test expects as plain strings and compares the timing of real replies
 * with the choreography. The lines must match describe() character for character, so a change of
 * its format has to be repeated here. A contact takes four lines plus two per message, so three
 * messages give ten.
 */
#include "expected_replies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "reply_gaps.h"

namespace pakto::test {

std::vector<std::string> repliesForContact(const std::optional<std::string>& chatBefore, const std::string& contact,
                                           const std::vector<Outgoing>& outgoing) {
    // The chat changes only with Enter: the first three replies still name the chat open before,
    // or "-" when there was none, and "open" is the first to name the contact.
    const std::string before = " @" + chatBefore.value_or("-");
    const std::string in = " @" + contact;
    std::vector<std::string> lines{
        "focus" + before,
        "search-focus" + before,
        "paste" + before + " search \"" + contact + "\"",
        "open" + in + " \"" + contact + "\"",
    };
    for (const Outgoing& message : outgoing) {
        const std::string shown = "\"" + message.shown + "\"" + message.shownFile;
        lines.push_back("paste" + in + " message " + shown);
        lines.push_back("send" + in + " " + shown);
    }
    return lines;
}

std::vector<std::string> concatenated(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> sendsOf(const std::vector<std::string>& replies) {
    std::vector<std::string> sends;
    // rfind at position 0 matches only a prefix, and the trailing space keeps out longer kinds.
    std::copy_if(replies.begin(), replies.end(), std::back_inserter(sends),
                 [](const std::string& r) { return r.rfind("send ", 0) == 0; });
    return sends;
}

void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs) {
    for (std::size_t i = 1; i < replies.size(); ++i) {
        const auto from = standin::replyKindNamed(replies[i - 1].kind);
        const auto to = standin::replyKindNamed(replies[i].kind);
        // An unknown kind or pair leaves this empty, and the ASSERT below then ends the whole
        // check.
        const std::optional<int> gap = from && to ? standin::choreographyGapMs(*from, *to) : std::nullopt;
        ASSERT_TRUE(gap) << "no gap known between replies " << i - 1 << " and " << i;
        EXPECT_NEAR(replies[i].ms - replies[i - 1].ms, *gap, slackMs)
            << describe(replies[i - 1]) << " -> " << describe(replies[i]);
    }
}

}  // namespace pakto::test
