// The real tool and the client's window: only the window at (16, 16) when Send was pressed may get
// keys. A second window of the client's own program that takes the main window's place gets none; a
// stop or another window's focus between the Ctrl and the V of a paste keeps the V from going out;
// and a first click that would land on the tool itself or on nothing is refused before any event.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "expected_replies.h"
#include "held_input_probe.h"
#include "key_moment.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// "x:640 y:400": where the pointer is, whatever window lies under it.
std::string pointerLocation() {
    const std::string location = runTool({"xdotool", "getmouselocation"});
    return location.substr(0, location.find(" screen:"));
}

class ClientWindowTest : public ToolTest {
protected:
    // The replies after the first contact's chat opened: nothing but what a stop let through.
    std::vector<std::string> afterOpen(const std::vector<std::string>& got) {
        const std::vector<std::string> opened = repliesForContact(std::nullopt, "张小明", {});
        EXPECT_GE(got.size(), opened.size());
        if (got.size() < opened.size()) return {};
        EXPECT_THAT(std::vector<std::string>(got.begin(), got.begin() + opened.size()), ElementsAreArray(opened));
        return std::vector<std::string>(got.begin() + opened.size(), got.end());
    }

    void closeAndExpectExitZero() {
        closeWindow(window_);
        EXPECT_EQ(tool_->wait(kReplyLimit), 0);
    }

    // `beforeAnswer` runs once the box is up, before it is answered.
    void expectNoVAfterTheCtrl(const std::function<void(Display*, Window)>& act,
                               const std::function<void()>& beforeAnswer = nullptr);
};

// The first contact's message goes out; the client then hides its main window and shows a chat
// window of its own at (16, 16), as WeChat does. The next contact's click lands on that window and
// brings it forward: the same program, another window. Not one key may reach it.
class SecondClientWindowTest : public ClientWindowTest {
protected:
    std::vector<std::string> standinOptions() const override { return {"--second-window", secondTranscript()}; }
    std::string secondTranscript() const { return testArtefact("second-window.jsonl"); }
    void SetUp() override {
        std::remove(secondTranscript().c_str());
        ClientWindowTest::SetUp();
    }
};

TEST_F(SecondClientWindowTest, ASecondWindowOfTheClientAtItsPointGetsNotOneKey) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷\n王五", "你好");
    waitForVisibleWindowTitled("发送中断");
    saveScreenshot(testArtefact("stop-box.png"));
    pressOnBox("发送中断", {"Return"});
    EXPECT_THAT(transcriptAfterQuietSecond(),
                ElementsAreArray(repliesForContact(std::nullopt, "张小明", {"小明 你好"})));
    // The click for 李雷 brought it forward; nothing after it.
    EXPECT_THAT(describe(readTranscript(secondTranscript())), ElementsAreArray({"focus @-"}));
    EXPECT_EQ(heldKeysAndButtons(), "");
    closeAndExpectExitZero();
}

// Right after 乙二's chat opened, a dialog of the client's own program comes up with the keyboard focus,
// as a real client's notice or update prompt does. Not one of 乙二's keys may reach it: the batch stops
// before the first. The same batch without the dialog is the control:
// every message reaches its chat.
class ClientDialogTest : public ClientWindowTest {
protected:
    std::vector<std::string> standinOptions() const override { return {"--dialog-after-open", "乙二"}; }

    // The fourth box puts each name before every message.
    static std::vector<Outgoing> outgoing(const std::string& name) {
        return {name + " 一", name + " 二", name + " 三"};
    }

    void startAndSend() {
        ASSERT_NO_FATAL_FAILURE(startTool());
        send("甲一\n乙二\n丙三", "一\n二\n三");
    }
};

// The control: the same stand-in without its dialog.
class NoClientDialogTest : public ClientDialogTest {
protected:
    std::vector<std::string> standinOptions() const override { return {}; }
};

TEST_F(ClientDialogTest, ADialogOfTheClientAfterAChatOpensGetsNotOneKey) {
    ASSERT_NO_FATAL_FAILURE(startAndSend());
    // What the box says is the window tests' to check; here it must come, and is kept to look at.
    waitForVisibleWindowTitled("发送中断");
    saveScreenshot(testArtefact("stop-box.png"));
    pressOnBox("发送中断", {"Return"});
    const std::vector<std::string> stopped = transcriptAfterQuietSecond();
    EXPECT_THAT(stopped, ElementsAreArray(concatenated({repliesForContact(std::nullopt, "甲一", outgoing("甲一")),
                                                        repliesForContact("甲一", "乙二", {}),
                                                        {"dialog @乙二 \"Pakto 演练用客户端 – 提示\""}})))
        << "no key after the dialog came, in the dialog or in the chat";
    EXPECT_EQ(heldKeysAndButtons(), "");
    // The other side of that check: a key that does reach the dialog, the user's own here, is recorded.
    xdotool({"windowfocus", "--sync", std::to_string(waitForVisibleWindowTitled("Pakto 演练用客户端 – 提示"))});
    xdotool({"key", "ctrl+a"});
    const std::vector<std::string> got = describe(waitForReplyCount(transcriptPath(), 2 + stopped.size(), kReplyLimit));
    EXPECT_THAT(std::vector<std::string>(got.begin() + static_cast<std::ptrdiff_t>(stopped.size()), got.end()),
                ElementsAreArray({"dialog-key @乙二 \"Ctrl\"", "dialog-key @乙二 \"Ctrl+A\""}));
    closeAndExpectExitZero();
}

TEST_F(NoClientDialogTest, WithoutTheDialogTheSameBatchReachesEveryChat) {
    ASSERT_NO_FATAL_FAILURE(startAndSend());
    const std::vector<std::string> everyone = concatenated({repliesForContact(std::nullopt, "甲一", outgoing("甲一")),
                                                            repliesForContact("甲一", "乙二", outgoing("乙二")),
                                                            repliesForContact("乙二", "丙三", outgoing("丙三"))});
    EXPECT_THAT(describe(waitForReplyCount(transcriptPath(), everyone.size(), kReplyLimit)),
                ElementsAreArray(everyone));
    EXPECT_THAT(transcriptAfterQuietSecond(), ElementsAreArray(everyone));
    closeAndExpectExitZero();
}

// Right after the Ctrl of the first message's paste, before its V, `act` runs: the V must not go
// out, to the client or to any other window, and the Ctrl is let go.
void ClientWindowTest::expectNoVAfterTheCtrl(const std::function<void(Display*, Window)>& act,
                                             const std::function<void()>& beforeAnswer) {
    KeyCountingWindow other;
    const Window otherWindow = other.window();
    KeyMoment moment([&act, otherWindow](Display* display) { act(display, otherWindow); });
    ASSERT_NO_FATAL_FAILURE(startTool());
    send("张小明\n李雷", "你好");
    waitForKind(transcriptPath(), "open", kReplyLimit);
    moment.arm();
    ASSERT_TRUE(moment.waitUntilActed(kReplyLimit));
    waitForVisibleWindowTitled("发送中断");
    if (beforeAnswer) beforeAnswer();
    pressOnBox("发送中断", {"Return"});
    EXPECT_THAT(afterOpen(transcriptAfterQuietSecond()), IsEmpty()) << "no paste after the Ctrl";
    EXPECT_EQ((" " + other.pressesSoFar() + " ").find(" v "), std::string::npos) << other.pressesSoFar();
    EXPECT_EQ(heldKeysAndButtons(), "");
    closeAndExpectExitZero();
}

TEST_F(ClientWindowTest, EscBetweenTheCtrlAndTheVOfAPasteKeepsTheVFromGoingOut) {
    expectNoVAfterTheCtrl([](Display* display, Window) { tapEscape(display); });
}

TEST_F(ClientWindowTest, AnotherWindowTakingTheFocusBetweenTheCtrlAndTheVOfAPasteGetsNoV) {
    expectNoVAfterTheCtrl([](Display* display, Window other) { focusWindow(display, other); });
}

// The same for a window of the client's own program, as a dialog it opens right then: the client's
// application still holds the focus, but not its window.
TEST_F(ClientWindowTest, AWindowOfTheClientsOwnProgramTakingTheFocusBetweenTheCtrlAndTheVOfAPasteGetsNoV) {
    const Window client = standinWindow();
    expectNoVAfterTheCtrl([client](Display* display, Window other) {
        joinProgramOf(display, client, other);
        focusWindow(display, other);
    });
}

// The user's own hands between the Ctrl and the V, typed or moved through XTEST as the tool's own keys
// are: a Shift held down, the pointer pushed into a corner. Each is seen at once, though the tool's own
// presses around it are not counted as input.
TEST_F(ClientWindowTest, AShiftTheUserHoldsBetweenTheCtrlAndTheVOfAPasteGetsNoV) {
    expectNoVAfterTheCtrl(
        [](Display* display, Window) {
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Shift_L), True, CurrentTime);
            XSync(display, False);
        },
        [] {
            xdotool({"keyup", "Shift_L"});
        });
}

TEST_F(ClientWindowTest, ThePointerPushedIntoACornerBetweenTheCtrlAndTheVOfAPasteGetsNoV) {
    expectNoVAfterTheCtrl(
        [](Display* display, Window) {
            XTestFakeMotionEvent(display, DefaultScreen(display), 0, 0, CurrentTime);
            XSync(display, False);
        },
        [] {
            xdotool({"mousemove", "640", "400"});
        });
}

// Before anything moves, the tool reads what lies at (16, 16): its own window there, or no window at
// all, refuses the batch with a 「警告」 box; the pointer does not move and the client gets nothing.
TEST_F(ClientWindowTest, AFirstClickThatWouldLandOnTheToolOrOnNothingIsRefusedBeforeAnyEvent) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    const std::string pointerBefore = pointerLocation();
    const std::string tool = std::to_string(window_), standin = std::to_string(standinWindow());
    const struct {
        const char* name;
        std::vector<std::vector<std::string>> arrange;
    } cases[] = {
        {"the tool's own window", {{"windowmove", "--sync", tool, "0", "0"}}},
        {"no window",
         {{"windowmove", "--sync", tool, std::to_string(origin_.x), "0"}, {"windowunmap", "--sync", standin}}},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& command : c.arrange) xdotool(command);
        if (first)
            form().send("张小明", "你好", kAllFourBoxes);
        else {
            form().focusWindow();
            form().press(FormWidget::SendButton);
        }
        first = false;
        waitForVisibleWindowTitled("警告");
        saveScreenshot(testArtefact(std::string(c.name) + ".png"));
        pressOnBox("警告", {"Return"});
        EXPECT_THAT(describe(readTranscript(transcriptPath())), IsEmpty());
        EXPECT_EQ(pointerLocation(), pointerBefore) << "the pointer did not move";
        EXPECT_EQ(heldKeysAndButtons(), "");
    }
    closeAndExpectExitZero();
}

}  // namespace
}  // namespace pakto::test
