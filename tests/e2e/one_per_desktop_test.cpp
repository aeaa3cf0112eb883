// The real tool started a second time: on the same display it hands over to the one that runs and
// exits with 0, leaving one window; idle, that window comes forward with the focus, while it sends it
// only asks for attention, and the batch goes on to the end. On another display a start is its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "attention_watch.h"
#include "channel_socket.h"
#include "expected_replies.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"
#include "xvfb_server.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;

unsigned long focusedWindow() { return std::stoul(runTool({"xdotool", "getwindowfocus"})); }

// The tool's windows that show on `display`.
std::size_t visibleToolWindows(const std::string& display) {
    const auto found = runForOutput({"xdotool", "search", "--onlyvisible", "--classname", "^pakto$"},
                                    {{"DISPLAY", display}}, kReplyLimit);
    // A failed search gives no value and counts as zero windows.
    std::istringstream lines(found.value_or(""));
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
    return count;
}

class OnePerDesktopTest : public ToolTest {
protected:
    std::string display() const { return std::getenv("DISPLAY"); }
    // Waits for the second start to end and returns its exit status; one that stayed open would
    // run into the limit.
    int startAgain() { return ChildProcess({PAKTO_TOOL_EXE}).wait(kReplyLimit); }
};

TEST_F(OnePerDesktopTest, ASecondStartWhileIdleBringsTheOneWindowForwardAndExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    // The focus goes to the client first; otherwise the tool's window might hold it already and
    // the check after the second start would prove nothing.
    xdotool({"windowfocus", "--sync", std::to_string(standinWindow())});
    ASSERT_NE(focusedWindow(), window_);

    EXPECT_EQ(startAgain(), 0);
    // The focus may move only after the second process has exited, so this polls. Just the sleeps
    // are counted, so with the xdotool calls it can last longer than the limit.
    for (auto waited = 0ms; focusedWindow() != window_ && waited < kReplyLimit; waited += 10ms)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(focusedWindow(), window_) << "the running window took the focus";
    EXPECT_EQ(visibleToolWindows(display()), 1u);
    saveScreenshot(testArtefact("after-second-start.png"));

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

TEST_F(OnePerDesktopTest, ASecondStartDuringABatchOnlyAsksForAttentionAndTheBatchGoesOn) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷", "你好");
    // At the first open the batch is under way with messages still to send, so the second start
    // falls in the middle of it.
    waitForKind(transcriptPath(), "open", kReplyLimit);
    // Created before the second start, so that a request made right away is not missed.
    AttentionWatch watch;

    EXPECT_EQ(startAgain(), 0);
    EXPECT_TRUE(watch.askedFor(window_, kReplyLimit)) << "its taskbar entry asks for attention";
    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", {"小明 你好"}),
        repliesForContact("张小明", "李雷", {"李雷 你好"}),
    });
    // Two contacts with one message each give 12 replies, six apiece: four to open the chat, then
    // a paste and a send.
    waitForReplyCount(transcriptPath(), expected.size(), kReplyLimit);
    EXPECT_THAT(describe(readTranscript(transcriptPath())), ElementsAreArray(expected));
    EXPECT_NE(focusedWindow(), window_) << "the client kept the focus";
    EXPECT_TRUE(windowsTitled("发送中断").empty()) << "no stop";
    EXPECT_EQ(visibleToolWindows(display()), 1u);

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// Started back to back, as a double-click that Explorer delivers twice; the channel's own test races
// them from a barrier, round after round.
TEST_F(OnePerDesktopTest, FiveStartsTogetherLeaveOneWindowAndTheOthersExitWithZero) {
    std::vector<std::unique_ptr<ChildProcess>> starts;
    for (int i = 0; i < 5; ++i)
        starts.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{PAKTO_TOOL_EXE}));
    waitForVisibleWindow("pakto");
    int handedOver = 0;
    for (auto& start : starts) {
        const int status = start->wait(2s);
        handedOver += status == 0 ? 1 : 0;
        if (status != -1) continue;
        tool_ = std::move(start);
    }
    EXPECT_EQ(handedOver, 4);
    ASSERT_TRUE(tool_) << "one runs on";
    EXPECT_EQ(visibleToolWindows(display()), 1u);
    tool_->sendSignal(SIGTERM);
    EXPECT_EQ(tool_->wait(kReplyLimit), 128 + SIGTERM);
}

TEST_F(OnePerDesktopTest, SigtermTakesTheSocketAlongSoTheNextStartFindsNone) {
    const std::string socket = channelSocket(display());
    ASSERT_NO_FATAL_FAILURE(startTool());
    EXPECT_EQ(access(socket.c_str(), F_OK), 0) << socket;
    tool_->sendSignal(SIGTERM);
    EXPECT_EQ(tool_->wait(kReplyLimit), 128 + SIGTERM);
    EXPECT_NE(access(socket.c_str(), F_OK), 0) << socket << " is gone";
}

TEST_F(OnePerDesktopTest, AStartWhoseRunningPaktoHangsShowsTheWarningAndOpensNoSecondWindow) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    tool_->sendSignal(SIGSTOP);
    ChildProcess second({PAKTO_TOOL_EXE});
    pressOnBox("警告", {"Return"});
    EXPECT_EQ(second.wait(kReplyLimit), 1);
    tool_->sendSignal(SIGCONT);
    EXPECT_EQ(visibleToolWindows(display()), 1u);
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

TEST_F(OnePerDesktopTest, AStartOnAnotherDisplayOpensItsOwnWindow) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    XvfbServer other;
    // The other display goes to the child's environment alone, so display() below still names the
    // first one.
    ChildProcess there({PAKTO_TOOL_EXE}, {{"DISPLAY", other.display()}});
    const auto shown = runForOutput({"xdotool", "search", "--sync", "--onlyvisible", "--classname", "^pakto$"},
                                    {{"DISPLAY", other.display()}}, kReplyLimit);
    EXPECT_TRUE(shown && !shown->empty()) << "a window of its own on " << other.display();
    EXPECT_EQ(visibleToolWindows(display()), 1u);
    // With no time to wait, -1 means still running; a start that had handed over would have exited
    // with 0.
    EXPECT_EQ(there.wait(0ms), -1) << "it runs on";

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

}  // namespace
}  // namespace pakto::test
