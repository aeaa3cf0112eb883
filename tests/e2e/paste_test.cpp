// Every paste reaches the client as meant, through the real tool and the real stand-in: a client busy
// for a moment each time it opens a chat, or after each send, gets every text right, in order and in
// its own chat, a draft in a chat is replaced rather than sent with the message, a paste left in the
// client by a stop is never sent joined to the next one, and a client that does not read the clipboard
// stops the batch with nothing more typed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "expected_replies.h"
#include "held_input_probe.h"
#include "tool_form.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAreArray;

// The transcript once `count` replies are in and a quiet second has added none.
std::vector<std::string> transcriptSettledAt(const std::string& path, std::size_t count) {
    waitForReplyCount(path, count, kReplyLimit);
    std::this_thread::sleep_for(1s);
    return describe(readTranscript(path));
}

// A client that is busy 1.5 s each time it opens a chat, and meanwhile handles no input: the keys wait
// in its queue, and it reads the clipboard only when it gets to each Ctrl+V.
class SlowClientTest : public ToolTest {
protected:
    std::vector<std::string> standinOptions() const override { return {"--slow-open", "1500"}; }
};

TEST_F(SlowClientTest, AClientBusyOnEveryOpenReceivesEveryMessageRightAndInOrder) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm(window_).send("甲一\n乙二", "一\n二\n三", kSettingsBoxes);

    // The first message's paste waits in the busy client's queue; the tool waits for its read.
    waitForKind(transcriptPath(), "paste", kReplyLimit);
    std::this_thread::sleep_for(1200ms);
    saveScreenshot(testArtefact("waiting.png"));

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "甲一", {"一", "二", "三"}),
        repliesForContact("甲一", "乙二", {"一", "二", "三"}),
    });
    EXPECT_THAT(transcriptSettledAt(transcriptPath(), expected.size()), ElementsAreArray(expected));
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// A client busy 2.5 s after each send, handling no input meanwhile, whose search shows its hit 0.15 s
// after its text changed; and the same client without the busy time, as the control. The keys of the
// next contact wait in the busy client's queue; the tool holds each Enter until the client has read the
// paste before it, so the hit has shown by the time the Enter is handled.
class SearchDelayClientTest : public ToolTest {
protected:
    virtual std::string busyAfterSendMs() const = 0;
    std::vector<std::string> standinOptions() const override {
        return {"--busy-after-send", busyAfterSendMs(), "--search-delay", "150"};
    }

    void expectEveryMessageInItsOwnChat() {
        ASSERT_NO_FATAL_FAILURE(startTool());
        ToolForm(window_).send("甲一\n乙二\n丙三", "一\n二", kSettingsBoxes);
        const std::vector<std::string> expected = concatenated({
            repliesForContact(std::nullopt, "甲一", {"一", "二"}),
            repliesForContact("甲一", "乙二", {"一", "二"}),
            repliesForContact("乙二", "丙三", {"一", "二"}),
        });
        const std::vector<std::string> got = transcriptSettledAt(transcriptPath(), expected.size());
        EXPECT_THAT(sendsOf(got), ElementsAreArray({"send @甲一 \"一\"", "send @甲一 \"二\"", "send @乙二 \"一\"",
                                                    "send @乙二 \"二\"", "send @丙三 \"一\"", "send @丙三 \"二\""}));
        EXPECT_THAT(got, ElementsAreArray(expected));
        closeWindow(window_);
        EXPECT_EQ(tool_->wait(kReplyLimit), 0);
    }
};

class BusyAfterSendClientTest : public SearchDelayClientTest {
protected:
    std::string busyAfterSendMs() const override { return "2500"; }
};

class PromptSearchDelayClientTest : public SearchDelayClientTest {
protected:
    std::string busyAfterSendMs() const override { return "0"; }
};

TEST_F(BusyAfterSendClientTest, EveryMessageReachesItsOwnChat) { expectEveryMessageInItsOwnChat(); }

TEST_F(PromptSearchDelayClientTest, EveryMessageReachesItsOwnChat) { expectEveryMessageInItsOwnChat(); }

using PasteTest = ToolTest;

// The user's own unsent words in 乙二's chat, kept by the client as that chat's draft.
TEST_F(PasteTest, ADraftInAChatIsReplacedNotSentWithTheMessage) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    leaveDraftInClient("乙二", "给乙二的私人草稿", "丙三");
    const std::size_t byHand = kRepliesToLeaveADraft;
    ASSERT_EQ(waitForReplyCount(transcriptPath(), byHand, kReplyLimit).size(), byHand);

    ToolForm(window_).send("甲一\n乙二", "一", kSettingsBoxes);
    const std::vector<std::string> got = transcriptSettledAt(transcriptPath(), byHand + 12);
    EXPECT_THAT(sendsOf(got), ElementsAreArray({"send @甲一 \"一\"", "send @乙二 \"一\""}));
    EXPECT_THAT(std::vector<std::string>(got.end() - 6, got.end()),
                ElementsAreArray(repliesForContact("甲一", "乙二", {"一"})));
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// The user taps Esc as the second message is pasted: the batch stops before its Ctrl+Enter, 0.3 s
// after the V went down, and that paste stays in 甲一's input. Sent again, the batch replaces it
// instead of sending it joined to the first message.
TEST_F(PasteTest, APasteLeftByAStopIsNeverSentJoinedToTheNextMessage) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm form(window_);
    form.send("甲一", "一\n二", kSettingsBoxes);
    const std::string secondPaste = "paste @甲一 message \"二\"";
    waitForReplies(
        transcriptPath(), [&](const std::vector<Reply>& r) { return !r.empty() && describe(r.back()) == secondPaste; },
        kReplyLimit);
    xdotool({"key", "Escape"});
    pressOnBox("发送中断", {"Return"});
    const std::vector<std::string> stopped = describe(readTranscript(transcriptPath()));
    ASSERT_EQ(stopped.back(), secondPaste) << "the stop came after the Ctrl+Enter: too late for this test";

    form.focusWindow();
    form.press(FormWidget::SendButton);
    const std::vector<std::string> got = transcriptSettledAt(transcriptPath(), stopped.size() + 8);
    EXPECT_THAT(sendsOf(got), ElementsAreArray({"send @甲一 \"一\"", "send @甲一 \"一\"", "send @甲一 \"二\""}));
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// A client busy for 15 s on opening a chat has not read the first message 10 s after its Ctrl+V. The
// batch stops there with its box, before the Ctrl+Enter; once the client gets to its queue, it finds
// only the keys the tool sent before the stop, and the clipboard still holding the text they were meant
// for: the message is pasted into the input and stays there, unsent.
class NeverReadingClientTest : public ToolTest {
protected:
    std::vector<std::string> standinOptions() const override { return {"--slow-open", "15000"}; }
};

TEST_F(NeverReadingClientTest, TheBatchStopsWithItsBoxAndNothingMoreIsTyped) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    ToolForm(window_).send("甲一\n乙二", "一\n二", kSettingsBoxes);
    const unsigned long box = waitForVisibleWindowTitled("发送中断");
    saveScreenshot(testArtefact("box.png"));
    EXPECT_THAT(describe(readTranscript(transcriptPath())),
                ElementsAreArray({"focus @-", "search-focus @-", "paste @- search \"甲一\""}))
        << "the client is still busy opening 甲一's chat";
    EXPECT_EQ(heldKeysAndButtons(), "");
    std::vector<std::string> pastedOnly = repliesForContact(std::nullopt, "甲一", {"一"});
    pastedOnly.pop_back();
    EXPECT_THAT(transcriptSettledAt(transcriptPath(), pastedOnly.size()), ElementsAreArray(pastedOnly));
    xdotool({"windowfocus", "--sync", std::to_string(box)});
    xdotool({"key", "Return"});
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

}  // namespace
}  // namespace pakto::test
