// The real tool and the real stand-in, two processes on one X server, the tool worked from outside
// the way a user works it: its window moved to the right half, the editors filled by pasting, the
// boxes ticked and 「发送信息」 pressed with synthesized keys.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "e2e_fixture.h"
#include "expected_replies.h"
#include "sample_messages.h"
#include "tool_form.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

// Only the stand-in's own reaction time on a busy machine.
constexpr int kSlackMs = 40;

using ToolBinaryTest = ToolTest;

TEST_F(ToolBinaryTest, BatchFilledInAndSentFromTheKeyboardReachesEachChatInOrderWithTheChoreographysWaits) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm(window_).send("张小明\n李雷", "你好\n明天见", kAllFourBoxes);

    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"), R"(["张小明", "李雷"])");
    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"), R"(["你好", "明天见"])");

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", {"小明 你好", "小明 明天见"}),
        repliesForContact("张小明", "李雷", {"李雷 你好", "李雷 明天见"}),
    });
    waitForReplyCount(transcriptPath(), expected.size(), kReplyLimit);
    // The batch ends with the pause after the last send; whatever came later would show by now.
    std::this_thread::sleep_for(600ms);
    const std::vector<Reply> replies = readTranscript(transcriptPath());
    EXPECT_THAT(describe(replies), ::testing::ElementsAreArray(expected));
    expectChoreographyGaps(replies, kSlackMs);

    EXPECT_EQ(clipboardText(), "李雷 明天见");
    saveScreenshot(artefactPath("after-batch.png"));

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0) << "closing the window ends the tool normally";
}

// A notice of four lines, with the fifth box ticked, reaches each of three chats as one message with
// its line breaks, the name once before it.
TEST_F(ToolBinaryTest, AFourLineNoticeReachesEachOfThreeChatsAsOneMessage) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm(window_).send("张小明\n李雷\n王芳", kNotice, kAllFiveBoxes);

    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"), R"(["张小明", "李雷", "王芳"])");
    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"),
              R"(["各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。"])");

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", {"小明 " + kNotice}),
        repliesForContact("张小明", "李雷", {"李雷 " + kNotice}),
        repliesForContact("李雷", "王芳", {"王芳 " + kNotice}),
    });
    waitForReplyCount(transcriptPath(), expected.size(), kReplyLimit);
    std::this_thread::sleep_for(600ms);  // whatever came after the last send would show by now
    const std::vector<Reply> replies = readTranscript(transcriptPath());
    EXPECT_THAT(describe(replies), ::testing::ElementsAreArray(expected));
    expectChoreographyGaps(replies, kSlackMs);
    EXPECT_EQ(clipboardText(), "王芳 " + kNotice);

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// A list merged from two spreadsheets names 张小明 twice: his chat would get every message twice. The
// request is refused with a 「警告」 box before anything is typed.
TEST_F(ToolBinaryTest, AContactListedTwiceIsRefusedWithAWarningAndNothingIsTyped) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm(window_).send("张小明\n李雷\n张小明", "你好", kAllFourBoxes);
    waitForVisibleWindowTitled("警告");
    saveScreenshot(testArtefact("warning.png"));
    pressOnBox("警告", {"Return"});
    std::this_thread::sleep_for(1500ms);  // longer than the first step of a batch would take
    EXPECT_THAT(describe(readTranscript(transcriptPath())), ::testing::IsEmpty());
    closeWindow(window_);
    EXPECT_EQ(tool_->readAll(kReplyLimit).value_or("(did not end)"), "") << "no diagnostic line: nothing was sent";
}

}  // namespace
}  // namespace pakto::test
