// The real tool and the real stand-in, two processes on one X server, the tool worked from outside
// the way a user works it: its window moved to the right half, the editors filled by pasting, the
// boxes ticked and 「发送信息」 clicked with synthesized pointer and keys.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "e2e_fixture.h"
#include "expected_replies.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

// Where the form's widgets lie inside the tool's window (516x742 as the form sets it; no frame
// without a window manager), read off a screenshot of it.
struct FormPoint {
    int x, y;
};
constexpr FormPoint kContactEditor{258, 120};
constexpr FormPoint kMessageEditor{258, 345};
constexpr FormPoint kToolSnappedRightBox{100, 544};
constexpr FormPoint kClientSnappedLeftBox{100, 575};
constexpr FormPoint kSendHotkeyBox{100, 606};
constexpr FormPoint kNameBox{100, 637};
constexpr FormPoint kSendButton{258, 693};

// The time from one reply of the stand-in to the next, as the choreography makes it. Every input
// call is followed by the 0.1 s pause; each operation opens with a 0.15 s wait; the keys of Ctrl+F
// and Ctrl+V are 0.1 s apart, those of Ctrl+Enter not at all. A reply comes with the key-down (or
// button-down) that triggers it:
//   focus        -> search-focus  0.35  pause after the click, search's wait, Ctrl down, 0.1, F down
//   search-focus -> paste         0.55  0.1 F up, 0.1 Ctrl up, pause, input's 0.15, Ctrl, 0.1, V down
//   paste        -> open          0.30  0.1 V up, 0.1 Ctrl up, pause, Enter down
//   open         -> paste         0.50  pause after Enter, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   paste        -> send          0.30  0.1 V up, 0.1 Ctrl up, pause, Ctrl and Enter down together
//   send         -> paste         0.50  pause, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   send         -> focus         0.90  pause, the contact's 0.15, click's 0.15, the 0.5 s pointer move
// A dropped or doubled wait moves a gap by 0.1 s at least, well beyond the slack, which only covers
// the stand-in's own reaction time on a busy machine.
constexpr int kSlackMs = 40;

const std::map<std::pair<std::string, std::string>, int>& choreographyGapsMs() {
    static const std::map<std::pair<std::string, std::string>, int> gaps{
        {{"focus", "search-focus"}, 350}, {{"search-focus", "paste"}, 550}, {{"paste", "open"}, 300},
        {{"open", "paste"}, 500},         {{"paste", "send"}, 300},         {{"send", "paste"}, 500},
        {{"send", "focus"}, 900},
    };
    return gaps;
}

void expectChoreographyGaps(const std::vector<Reply>& replies) {
    for (std::size_t i = 1; i < replies.size(); ++i) {
        const auto found = choreographyGapsMs().find({replies[i - 1].kind, replies[i].kind});
        ASSERT_NE(found, choreographyGapsMs().end()) << "no gap known between replies " << i - 1 << " and " << i;
        const double gap = replies[i].ms - replies[i - 1].ms;
        EXPECT_NEAR(gap, found->second, kSlackMs) << describe(replies[i - 1]) << " -> " << describe(replies[i]);
    }
}

class ToolBinaryTest : public E2eTest {
protected:
    // Starts the tool and moves its window to the right half, where a user snaps it.
    void startTool() {
        tool_ = std::make_unique<ChildProcess>(std::vector<std::string>{PAKTO_TOOL_EXE});
        window_ = waitForVisibleWindow("pakto");
        const int halfWidth = std::stoi(runTool({"xdotool", "getdisplaygeometry"})) / 2;
        xdotool({"windowmove", std::to_string(window_), std::to_string(halfWidth), "0"});
        for (int i = 0; i < 200 && windowGeometry(window_).x != halfWidth; ++i) std::this_thread::sleep_for(10ms);
        origin_ = windowGeometry(window_);
        ASSERT_EQ(origin_.x, halfWidth);
        // With no window manager nobody hands the keyboard focus to a clicked window; a user's desktop
        // does that on the first click.
        xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    void click(FormPoint p) { clickAt(origin_.x + p.x, origin_.y + p.y); }

    void pasteInto(FormPoint editor, const std::string& text) {
        ClipboardOffer offer(text);
        click(editor);
        xdotool({"key", "ctrl+v"});
        offer.waitUntilTaken();
    }

    std::unique_ptr<ChildProcess> tool_;
    unsigned long window_ = 0;
    WindowGeometry origin_;
};

TEST_F(ToolBinaryTest, BatchTypedAndClickedByAUserReachesEachChatInOrderWithTheChoreographysWaits) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    pasteInto(kContactEditor, "张小明\n李雷");
    pasteInto(kMessageEditor, "你好\n明天见");
    for (FormPoint box : {kToolSnappedRightBox, kClientSnappedLeftBox, kSendHotkeyBox, kNameBox}) click(box);
    click(kSendButton);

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
    expectChoreographyGaps(replies);

    EXPECT_EQ(clipboardText(), "李雷 明天见");
    saveScreenshot(artefactPath("after-batch.png"));

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(5000ms), 0) << "closing the window ends the tool normally";
}

}  // namespace
}  // namespace pakto::test
