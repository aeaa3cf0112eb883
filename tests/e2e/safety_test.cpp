// The ways a batch stops on its own before it types where it should not, or sends what it did not
// type: the pointer pushed into a corner (the user's emergency stop), another program's window taking
// the focus mid-contact, another client taking the clipboard between a paste and its send, and the
// client's window gone between two contacts; and a clipboard manager re-serving the tool's own text,
// which must not stop it.
// Each is triggered from outside, by another process, at a moment read off the stand-in's
// transcript; after the stop the stand-in must receive nothing more and no key may stay held.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "child_process.h"
#include "expected_replies.h"
#include "held_input_probe.h"
#include "standin_batch_fixture.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const Batch kTwoContacts{{"张小明", "李雷"}, {"你好"}, false};

class SafetyTest : public StandinBatchTest {
protected:
    // Runs the batch while another thread waits for the first reply of `kind` and then acts.
    std::optional<FailureKind> runBatchInterruptedAfter(const std::string& kind, const std::function<void()>& act) {
        std::string interrupterError;
        std::thread interrupter([&] {
            try {
                waitForKind(transcriptPath(), kind, kReplyLimit);
                act();
            } catch (const std::exception& error) {
                interrupterError = error.what();
            }
        });
        std::optional<FailureKind> stop = runBatchUntilStopped(kTwoContacts);
        interrupter.join();
        EXPECT_EQ(interrupterError, "");
        return stop;
    }

    // The transcript at the stop, checked to stay as it is: a key sent after the stop would add to it.
    std::vector<std::string> transcriptAfterQuietSecond() {
        const std::vector<std::string> atStop = describe(readTranscript(transcriptPath()));
        std::this_thread::sleep_for(1s);
        EXPECT_THAT(describe(readTranscript(transcriptPath())), ElementsAreArray(atStop));
        return atStop;
    }
};

TEST_F(SafetyTest, PointerPushedIntoACornerStopsTheBatchBeforeTheNextInput) {
    const auto stop = runBatchInterruptedAfter("open", [] { xdotool({"mousemove", "0", "0"}); });

    EXPECT_EQ(stop, FailureKind::FailSafe);
    // The chat is open but no message was pasted: the stop came before the next input began.
    const std::vector<std::string> expected = repliesForContact(std::nullopt, "张小明", {});
    EXPECT_THAT(transcriptAfterQuietSecond(), ElementsAreArray(expected));
    EXPECT_THAT(successLines(), IsEmpty());
    EXPECT_EQ(heldKeysAndButtons(), "");
}

TEST_F(SafetyTest, AnotherProgramTakingTheFocusMidContactStopsTheBatchBeforeItsNextKey) {
    ChildProcess otherProgram({"xmessage", "-geometry", "+800+300", "another program"});
    const unsigned long otherWindow = waitForVisibleWindow("xmessage");

    const auto stop = runBatchInterruptedAfter("paste", [otherWindow] {
        xdotool({"windowfocus", std::to_string(otherWindow)});
    });

    EXPECT_EQ(stop, FailureKind::FocusLost);
    // The pasted name was never confirmed with Enter: no chat opened.
    const std::vector<std::string> expected{"focus @-", "search-focus @-", "paste @- search \"张小明\""};
    EXPECT_THAT(transcriptAfterQuietSecond(), ElementsAreArray(expected));
    EXPECT_THAT(successLines(), IsEmpty());
    EXPECT_EQ(heldKeysAndButtons(), "");
}

TEST_F(SafetyTest, AnotherClientTakingTheClipboardAfterTheMessageWriteStopsBeforeCtrlEnter) {
    // Steals at the tool's second write: the first message, after the contact's name.
    ChildProcess thief({PAKTO_CLIPBOARD_THIEF_EXE, "别的程序的文字", "2"});
    ASSERT_EQ(thief.readLine(kReplyLimit), "ready");

    const auto stop = runBatchUntilStopped(kTwoContacts);

    EXPECT_EQ(stop, FailureKind::ClipboardChanged);
    EXPECT_EQ(thief.readLine(kReplyLimit), "took");
    // The chat opened; the stolen text may have been pasted into its input, but nothing was sent.
    std::vector<std::string> expected = repliesForContact(std::nullopt, "张小明", {});
    std::vector<std::string> got = transcriptAfterQuietSecond();
    if (got.size() == expected.size() + 1) expected.push_back("paste @张小明 message \"别的程序的文字\"");
    EXPECT_THAT(got, ElementsAreArray(expected));
    EXPECT_THAT(successLines(), IsEmpty());
    EXPECT_EQ(heldKeysAndButtons(), "");
}

// Waits until `count` windows of the stand-in are on screen.
void waitForStandins(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kReplyLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // A failed search (none yet, or a window gone under it) counts none.
        const std::string ids =
            runForOutput({"xdotool", "search", "--onlyvisible", "--classname", "^pakto-standin$"}, {}, kReplyLimit)
                .value_or("");
        if (static_cast<size_t>(std::count(ids.begin(), ids.end(), '\n')) >= count) return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error("the second stand-in showed no window");
}

TEST_F(SafetyTest, AClientWindowGoneAfterTheFirstContactStopsBeforeAnyKeyReachesTheProgramBeneath) {
    // Another chat program lies beneath the client, on the same spot.
    const std::string beneathTranscript = testArtefact("beneath.jsonl");
    std::remove(beneathTranscript.c_str());
    ChildProcess beneath({PAKTO_STANDIN_EXE, "--transcript", beneathTranscript});
    waitForStandins(2);
    xdotool({"windowraise", std::to_string(standinWindow())});

    // The user closes the client to the tray once the first contact's message went out.
    const auto stop = runBatchInterruptedAfter("send", [this] {
        xdotool({"windowunmap", std::to_string(standinWindow())});
    });

    EXPECT_EQ(stop, FailureKind::ClientGone);
    const std::vector<std::string> expected = repliesForContact(std::nullopt, "张小明", {"你好"});
    EXPECT_THAT(transcriptAfterQuietSecond(), ElementsAreArray(expected));
    // The click for 李雷 reached the program beneath; not one key did.
    EXPECT_THAT(describe(readTranscript(beneathTranscript)), ElementsAreArray({"focus @-"}));
    EXPECT_THAT(successLines(), ElementsAreArray({"成功发送消息给张小明."}));
    EXPECT_EQ(heldKeysAndButtons(), "");
}

// The other side of the stop above: a clipboard manager that takes the tool's text and serves it
// again, in pieces as managers send long texts, has changed nothing the user meant.
TEST_F(SafetyTest, AClipboardManagerServingTheLongMessageAgainInPiecesLetsTheBatchGoOn) {
    std::string longMessage;
    for (int part = 0; longMessage.size() < (1u << 20); ++part)
        longMessage += "第 " + std::to_string(part) + " 段：你好 😀 ";
    ChildProcess manager({PAKTO_CLIPBOARD_THIEF_EXE, "--the-tools-text", "2", "65536"});
    ASSERT_EQ(manager.readLine(kReplyLimit), "ready");

    const auto stop = runBatchUntilStopped({{"张小明"}, {QString::fromStdString(longMessage)}, false});

    EXPECT_EQ(stop, std::nullopt);
    EXPECT_EQ(manager.readLine(kReplyLimit), "took");
    const std::vector<std::string> expected = repliesForContact(std::nullopt, "张小明", {longMessage});
    const std::vector<std::string> got = describe(waitForReplyCount(transcriptPath(), expected.size(), kReplyLimit));
    // Compared whole but not printed whole: each side holds the mebibyte twice.
    EXPECT_TRUE(got == expected) << got.size() << " replies, " << expected.size() << " expected";
    EXPECT_THAT(successLines(), ElementsAre("成功发送消息给张小明."));
    EXPECT_EQ(heldKeysAndButtons(), "");
}

}  // namespace
}  // namespace pakto::test
