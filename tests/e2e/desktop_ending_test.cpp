// The real tool when the desktop ends under it: SIGTERM between the Ctrl and the F of a contact's
// search stops the batch before its next key, leaves nothing held on the X server (which keeps a dead
// client's XTEST keys down), tells the terminal who was served and ends with the signal's status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "expected_replies.h"
#include "held_input_probe.h"
#include "key_moment.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"

namespace pakto::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using DesktopEndingTest = ToolTest;

TEST_F(DesktopEndingTest, SigtermInTheMiddleOfAChordLeavesNothingHeldAndSaysWhoWasServed) {
    const std::string errors = testArtefact("stderr.txt");
    ASSERT_NO_FATAL_FAILURE(startTool(errors));
    KeyMoment moment([this](Display*) { tool_->sendSignal(SIGTERM); });
    send("张小明\n李雷\n王五", "你好");
    waitForKind(transcriptPath(), "send", kReplyLimit);
    moment.arm();  // the next Ctrl is that of 李雷's Ctrl+F
    ASSERT_TRUE(moment.waitUntilActed(kReplyLimit));

    EXPECT_EQ(tool_->wait(kReplyLimit), 128 + SIGTERM) << "ended by the signal, as the shell expects";
    EXPECT_EQ(heldKeysAndButtons(), "");
    EXPECT_THAT(
        describe(readTranscript(transcriptPath())),
        ElementsAreArray(concatenated({repliesForContact(std::nullopt, "张小明", {"小明 你好"}), {"focus @张小明"}})))
        << "李雷's click went out, no key after the Ctrl";
    const std::string said = fileText(errors);
    EXPECT_THAT(said, HasSubstr("Pakto：收到 SIGTERM，发送已停止，本工具按下的键都已松开。"));
    EXPECT_THAT(said, HasSubstr("本次已发送完毕的联系人（1 个）：\n“张小明”\n"));
    EXPECT_THAT(said, HasSubstr("“李雷”已发出 0/1 条消息，其后的联系人都没有发送。"));
}

}  // namespace
}  // namespace pakto::test
