// A notice of four lines and two files made for it, a poster and a sign-up form, sent to three
// contacts with the fifth box ticked, through the real tool and the real stand-in: each chat gets the
// notice as one message, then each file as a message of its own, in the order of the request. A file
// that goes from its folder while the batch runs stops the batch right before its paste, with a box
// that names it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "expected_replies.h"
#include "held_input_probe.h"
#include "sample_messages.h"
#include "tool_form.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;
namespace fs = std::filesystem;

// Only the stand-in's own reaction time on a busy machine.
constexpr int kSlackMs = 40;

class FileMessageTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        fs::create_directories(fs::u8path(folder_));
        writeSamplePng(poster_);
        writeSamplePdf(signUp_);
    }
    void TearDown() override {
        fs::remove_all(fs::u8path(folder_));
        ToolTest::TearDown();
    }

    // The notice, the poster and the form: three messages, a blank line between each two.
    void sendNoticeAndFiles() {
        form().send("张小明\n李雷\n王芳", kNotice + "\n\n[文件] " + poster_ + "\n\n[文件] " + signUp_, kAllFiveBoxes);
    }

    // The name goes before the notice only: a file is sent as it is.
    std::vector<Outgoing> messagesFor(const std::string& name) const {
        return {name + " " + kNotice, Outgoing::file("[文件] 海报.png", poster_, kSamplePngSize),
                Outgoing::file("[文件] 报名表.pdf", signUp_, kSamplePdfSize)};
    }

    // A folder such as a user keeps a term's papers in, its name Chinese with a space in it.
    const std::string folder_ = testArtefact("家长会 资料");
    const std::string poster_ = folder_ + "/海报.png";
    const std::string signUp_ = folder_ + "/报名表.pdf";
};

TEST_F(FileMessageTest, TheNoticeThenBothFilesReachEachOfThreeChatsAsOneMessageEachInOrder) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    sendNoticeAndFiles();
    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"), R"(["张小明", "李雷", "王芳"])");
    EXPECT_EQ(tool_->readLine(kReplyLimit).value_or("(no line)"),
              R"(["各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。", "[文件] )" +
                  poster_ + R"(", "[文件] )" + signUp_ + R"("])");

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", messagesFor("小明")),
        repliesForContact("张小明", "李雷", messagesFor("李雷")),
        repliesForContact("李雷", "王芳", messagesFor("王芳")),
    });
    waitForReplyCount(transcriptPath(), expected.size(), kReplyLimit);
    std::this_thread::sleep_for(600ms);  // whatever came after the last send would show by now
    const std::vector<Reply> replies = readTranscript(transcriptPath());
    EXPECT_THAT(describe(replies), ElementsAreArray(expected));
    expectChoreographyGaps(replies, kSlackMs);
    saveScreenshot(testArtefact("after-batch.png"));

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// The form is deleted as 李雷's chat opens, after it was there at Send and went to 张小明: 李雷 gets the
// notice and the poster, the batch stops before the form's paste with its box, nobody after him gets
// anything, and nothing is left held.
TEST_F(FileMessageTest, AFileRemovedDuringTheBatchStopsItBeforeThatFilesPaste) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    sendNoticeAndFiles();
    waitForKind(transcriptPath(), "open", kReplyLimit, "李雷");
    fs::remove(fs::u8path(signUp_));

    // What the box says is the window tests' to check; here it must come, and is kept to look at.
    waitForVisibleWindowTitled("发送中断");
    saveScreenshot(testArtefact("stopped.png"));
    std::vector<Outgoing> beforeTheForm = messagesFor("李雷");
    beforeTheForm.pop_back();
    EXPECT_THAT(transcriptAfterQuietSecond(),
                ElementsAreArray(concatenated({repliesForContact(std::nullopt, "张小明", messagesFor("小明")),
                                               repliesForContact("张小明", "李雷", beforeTheForm)})));
    EXPECT_EQ(heldKeysAndButtons(), "");

    pressOnBox("发送中断", {"Return"});
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

}  // namespace
}  // namespace pakto::test
