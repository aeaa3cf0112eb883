// The real tool during a batch, watched and stopped from outside as a window manager and a user do:
// it answers pings and repaints while it sends, 「停止发送」 and Esc stop it with nothing sent after,
// closing it stops it at once and tells who was served, and after a stop the served contacts leave
// the editor.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "expected_replies.h"
#include "held_input_probe.h"
#include "tool_form.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "window_probe.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;

class BatchControlTest : public ToolTest {
protected:
    // `stopKeys` are read once the tool runs.
    void expectStopWithNothingSentAfter(const std::function<std::vector<std::string>()>& stopKeys);
};

// A window that blocked while it sends would answer none of the window manager's pings and show the same pixels
// until the batch ended: the user would see a hung program, with no progress and a stop button that does not answer.
TEST_F(BatchControlTest, TheWindowAnswersPingsAndShowsTheProgressWhileItSends) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    const std::string idle = bottomRowsPixels(window_, 30);
    send("张小明\n李雷", "你好");
    waitForKind(transcriptPath(), "focus", kReplyLimit);

    int pings = 0, answered = 0;
    std::vector<std::string> titles, statusBars;
    while (readTranscript(transcriptPath()).size() < 12) {
        ++pings;
        if (pingRoundTrip(window_, 200ms)) ++answered;
        const std::string title = windowTitle(window_);
        if (titles.empty() || titles.back() != title) titles.push_back(title);
        const std::string status = bottomRowsPixels(window_, 30);
        if (statusBars.empty() || statusBars.back() != status) statusBars.push_back(status);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_GT(pings, 20);
    EXPECT_EQ(answered, pings) << "every ping answered within 0.2 s";
    EXPECT_THAT(titles, ElementsAreArray({"Pakto主界面 – 1/2", "Pakto主界面 – 2/2"}));
    EXPECT_GE(statusBars.size(), 4u) << "the progress line changes as the batch goes on";
    EXPECT_NE(statusBars.front(), idle);

    waitForReplyCount(transcriptPath(), 12, kReplyLimit);
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(windowTitle(window_), "Pakto主界面");
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// After 张小明's chat opened, the user stops: the stop comes before the next paste at the latest, and
// nothing more reaches the client.
void BatchControlTest::expectStopWithNothingSentAfter(const std::function<std::vector<std::string>()>& stopKeys) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷", "你好");
    waitForKind(transcriptPath(), "open", kReplyLimit);
    xdotool(stopKeys());
    pressOnBox("发送中断", {"Return"});
    const std::vector<std::string> got = transcriptAfterQuietSecond();
    const std::vector<std::string> opened = repliesForContact(std::nullopt, "张小明", {});
    ASSERT_GE(got.size(), opened.size());
    EXPECT_THAT(std::vector<std::string>(got.begin(), got.begin() + opened.size()), ElementsAreArray(opened));
    EXPECT_LE(got.size(), opened.size() + 1) << "at most the paste under way at the stop";
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const std::string& r) { return r.rfind("send", 0) == 0; }), 0)
        << "no message sent after the stop";
    EXPECT_EQ(heldKeysAndButtons(), "");
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// The button holds the window's focus during the batch: the window taken forward, Space presses it.
TEST_F(BatchControlTest, TheStopButtonStopsTheBatchWithNothingSentAfter) {
    expectStopWithNothingSentAfter([this] {
        return std::vector<std::string>{"windowfocus", "--sync", std::to_string(window_), "key", "space"};
    });
}

// Esc anywhere: here on the client, which holds the focus; a tap, not a held key.
TEST_F(BatchControlTest, EscStopsTheBatchWithNothingSentAfter) {
    expectStopWithNothingSentAfter([] { return std::vector<std::string>{"key", "Escape"}; });
}

// Esc tapped right after the Space that pressed 「发送信息」, before the batch's first step: the batch
// stops before anything reaches the client.
TEST_F(BatchControlTest, AnEscRightAfterSendStopsTheBatchBeforeAnythingReachesTheClient) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷", "你好");
    xdotool({"key", "Escape"});
    pressOnBox("发送中断", {"Return"});
    EXPECT_THAT(transcriptAfterQuietSecond(), ::testing::IsEmpty());
    EXPECT_EQ(heldKeysAndButtons(), "");
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// Closing asks nothing: the batch stops at once, the 「发送中断」 box tells who was served, and its
// default 「退出」 ends the program with 0.
TEST_F(BatchControlTest, ClosingDuringABatchStopsItAtOnceThenTellsAndExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷", "你好");
    waitForKind(transcriptPath(), "open", kReplyLimit);
    closeWindow(window_);
    waitForVisibleWindowTitled("发送中断");
    EXPECT_TRUE(windowsTitled("正在发送").empty()) << "no question whose answer cannot happen";
    EXPECT_EQ(tool_->wait(300ms), -1) << "the window stays while the box tells who was served";
    pressOnBox("发送中断", {"Return"});
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
    const std::vector<std::string> got = transcriptAfterQuietSecond();
    EXPECT_LE(got.size(), 5u) << "at most the paste under way at the close, and nothing of 李雷's turn";
    EXPECT_EQ(heldKeysAndButtons(), "");
}

// 甲一 served, 乙二 stopped in its turn, 丙三 never reached: the box's button leaves exactly 乙二 and 丙三.
TEST_F(BatchControlTest, DeletingTheServedContactsLeavesExactlyTheUnservedLines) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("甲一\n乙二\n丙三", "你好");
    waitForReplies(
        transcriptPath(), [](const std::vector<Reply>& r) { return r.size() >= 8; }, kReplyLimit);
    xdotool({"key", "Escape"});
    // OK is the box's default; the removal is the button after it.
    pressOnBox("发送中断", {"Tab", "space"});
    std::this_thread::sleep_for(300ms);
    xdotool({"windowfocus", "--sync", std::to_string(window_)});
    EXPECT_EQ(form().copyFrom(FormWidget::ContactEditor), "乙二\n丙三");
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

}  // namespace
}  // namespace pakto::test
