// The text rules of a batch as a client receives them: what is searched for, what lands in which
// chat, and what the success log says afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "expected_replies.h"
#include "standin_batch_fixture.h"
#include "transcript_reader.h"

namespace pakto::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> transcriptOnceComplete(const std::string& path, std::size_t count) {
    return describe(waitForReplyCount(path, count, kReplyLimit));
}

TEST_F(StandinBatchTest, WithoutTheNameBoxSpacedContactIsItsOwnChatAndASecondBatchAddsToTheLog) {
    ASSERT_EQ(runBatchUntilStopped({{"王芳"}, {"你好", "明天见"}, false}), std::nullopt);
    ASSERT_EQ(runBatchUntilStopped({{" 王芳 "}, {"再见"}, false}), std::nullopt);

    // The spaces are searched for as typed, so the stand-in opens a chat " 王芳 " beside "王芳".
    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "王芳", {"你好", "明天见"}),
        repliesForContact("王芳", " 王芳 ", {"再见"}),
    });
    EXPECT_THAT(transcriptOnceComplete(transcriptPath(), expected.size()), ElementsAreArray(expected));
    EXPECT_THAT(successLines(), ElementsAre("成功发送消息给王芳.", "成功发送消息给 王芳 ."));
}

TEST_F(StandinBatchTest, NameBoxWithOneCharacterAndNonBmpContacts) {
    ASSERT_EQ(runBatchUntilStopped({{"李", "王😀"}, {"你好"}, true}), std::nullopt);

    const std::vector<std::string> expected = concatenated({
        // A name shorter than two characters is put before the message whole.
        repliesForContact(std::nullopt, "李", {"李 你好"}),
        // The last two characters are counted in code points: the emoji is one of them.
        repliesForContact("李", "王😀", {"王😀 你好"}),
    });
    EXPECT_THAT(transcriptOnceComplete(transcriptPath(), expected.size()), ElementsAreArray(expected));
    EXPECT_THAT(successLines(), ElementsAre("成功发送消息给李.", "成功发送消息给王😀."));
}

}  // namespace
}  // namespace pakto::test
