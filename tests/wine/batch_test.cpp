// A real batch through the operations and the Windows backend into the stand-in client: the texts must
// arrive in the right chats, in order, however they were typed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <variant>

#include "automation_error.h"
#include "clipboard_thief.h"
#include "focused_window.h"
#include "hang_limit.h"
#include "linux_side.h"
#include "myfuction.h"
#include "standin_process.h"
#include "transcript.h"
#include "windows_desktop.h"

namespace {

struct Contact {
    std::string name;
    std::vector<std::string> messages;
};

// What the client did with the texts, as `kind @chat "text"` for every chat opened and message sent,
// read through the transcript's one parser.
std::vector<std::string> opensAndSends(const std::vector<pakto::standin::TranscriptEntry>& entries) {
    std::vector<std::string> lines;
    for (const auto& e : entries) {
        if (e.kind != pakto::standin::ReplyKind::Open && e.kind != pakto::standin::ReplyKind::Send) continue;
        lines.push_back(std::string(pakto::standin::replyKindName(e.kind)) + " @" + e.chat.value_or("-") + " \"" +
                        e.text.value_or("") + "\"");
    }
    return lines;
}

std::vector<std::string> waitForOpensAndSends(const std::wstring& path, std::size_t count) {
    const ULONGLONG deadline = GetTickCount64() + pakto::test::kHangLimit.count();
    std::vector<std::string> lines = opensAndSends(readTranscript(path));
    while (lines.size() < count && GetTickCount64() < deadline) {
        Sleep(50);
        lines = opensAndSends(readTranscript(path));
    }
    return lines;
}

// The stand-in running, the automation made over the Windows desktop and checked ready.
class WindowsBatch : public ::testing::Test {
protected:
    WindowsBatch() {
        // The pointer starts where a user's would: away from the corners that stop a batch, wherever
        // an earlier test left it.
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
        myfuction::check_ready(automation);
    }
    ~WindowsBatch() override { DeleteFileW(transcript.c_str()); }

    const std::wstring transcript = temporaryPath(L"pkt");
    StandInProcess client{transcript};
    pakto::WindowsDesktop desktop;
    pakto::AutomationContext automation{desktop};
};

TEST_F(WindowsBatch, EveryMessageLandsInItsChatInOrder) {
    const std::vector<Contact> contacts = {
        {"张小明", {"你好", "明天见 𠀀"}},
        {"李雷 😀", {"你好", "明天见 𠀀"}},
    };
    const std::vector<std::string> expected = {
        R"(open @张小明 "张小明")", R"(send @张小明 "你好")", R"(send @张小明 "明天见 𠀀")",
        R"(open @李雷 😀 "李雷 😀")", R"(send @李雷 😀 "你好")", R"(send @李雷 😀 "明天见 𠀀")",
    };

    for (const Contact& contact : contacts) {
        myfuction::return_wechat_window(automation);
        EXPECT_EQ(desktop.activeApplication(), client.pid());
        myfuction::wechat_search(automation, contact.name);
        for (const std::string& message : contact.messages) myfuction::wechat_send(automation, message);
    }

    EXPECT_EQ(waitForOpensAndSends(transcript, expected.size()), expected);
}

// The focus lock reads the foreground's process at every key: the answer must follow the foreground
// from one look to the next, to another program's window and back to the client's.
TEST_F(WindowsBatch, TheActiveApplicationFollowsTheForegroundFromOneLookToTheNext) {
    myfuction::return_wechat_window(automation);
    EXPECT_EQ(desktop.activeApplication(), client.pid());
    {
        FocusedWindow other;
        EXPECT_EQ(desktop.activeApplication(), GetCurrentProcessId()) << "the test's own window in front";
    }
    myfuction::return_wechat_window(automation);
    EXPECT_EQ(desktop.activeApplication(), client.pid()) << "the client in front again";
}

// Another program replaces the clipboard right after the first message was put there: whatever the
// client pasted, Ctrl+Enter must not go out.
TEST_F(WindowsBatch, AClipboardWrittenByAnotherProgramStopsTheSend) {
    ClipboardThief thief(L"别的程序的文字", 2);  // the contact's name is the first write
    const myfuction::ContactTurn turn(automation);
    myfuction::return_wechat_window(automation);
    myfuction::wechat_search(automation, "张小明");
    try {
        myfuction::wechat_send(automation, "你好");
        ADD_FAILURE() << "sent although another program wrote the clipboard";
    } catch (const pakto::AutomationError& e) {
        EXPECT_EQ(e.kind(), pakto::FailureKind::ClipboardChanged);
    }
    EXPECT_TRUE(thief.took());
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
    Sleep(300);  // what the client would still record
    EXPECT_EQ(waitForOpensAndSends(transcript, 1), (std::vector<std::string>{R"(open @张小明 "张小明")"}));
}

// Two contacts with one message each; what stopped them, nothing when they ran through.
std::optional<pakto::AutomationError> stopOfTwoContacts(pakto::AutomationContext& automation) {
    try {
        for (const char* contact : {"张小明", "李雷"}) {
            const myfuction::ContactTurn turn(automation);
            myfuction::return_wechat_window(automation);
            myfuction::wechat_search(automation, contact);
            myfuction::wechat_send(automation, "你好");
        }
    } catch (const pakto::AutomationError& e) {
        return e;
    }
    return std::nullopt;
}

// The user's quick Esc, typed while the batch works the client and another program polls Esc: the
// batch stops at its next step. With no window manager the X focus follows the pointer, which rests
// on the client after the click, as the user's keyboard focus does on Windows.
TEST_F(WindowsBatch, ATwentyMillisecondEscWhileAnotherProgramPollsItStopsTheBatch) {
    EscapePoller poller;
    tapEscapeOnTheKeyboardAfter(1200);  // during the first contact's search
    const std::optional<pakto::AutomationError> stop = stopOfTwoContacts(automation);
    ASSERT_TRUE(stop) << "the batch ran through the Esc";
    EXPECT_EQ(stop->kind(), pakto::FailureKind::UserStop);
    EXPECT_EQ(std::get<pakto::UserStop>(stop->failure()).source, pakto::StopSource::Escape);
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
    const std::vector<std::string> sent = waitForOpensAndSends(transcript, 0);
    EXPECT_LE(sent.size(), 1u) << "at most the first chat opened; nothing sent";
}

// On the desktop of two monitors that run-wine-tests.sh --two-monitors makes (1280x800, and 1024x600
// to its right); elsewhere these tests skip.
bool onTwoMonitors() { return GetSystemMetrics(SM_CMONITORS) == 2 && GetSystemMetrics(SM_CXVIRTUALSCREEN) == 2304; }

// Runs two contacts while the user's hand, once the first glide is over, moves the pointer to `at`
// and leaves it there; how the batch stopped, nothing when it ran through.
std::optional<pakto::FailureKind> batchWithThePointerMovedTo(pakto::AutomationContext& automation, POINT at) {
    SetCursorPos(640, 400);  // away from where the last batch left it
    startOnLinux(L"Z:\\usr\\bin\\xdotool sleep 1.5 mousemove " + std::to_wstring(at.x) + L" " + std::to_wstring(at.y));
    const std::optional<pakto::AutomationError> stop = stopOfTwoContacts(automation);
    if (!stop) return std::nullopt;
    return stop->kind();
}

TEST_F(WindowsBatch, OnTwoMonitorsEachOuterCornerStopsABatchAndTheSharedEdgeDoesNot) {
    if (!onTwoMonitors()) GTEST_SKIP() << "not the two-monitor desktop";
    for (POINT corner : {POINT{0, 0}, POINT{0, 799}, POINT{1279, 799}, POINT{2303, 0}, POINT{2303, 599}}) {
        EXPECT_EQ(batchWithThePointerMovedTo(automation, corner), pakto::FailureKind::FailSafe)
            << corner.x << "," << corner.y;
        EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
    }
    for (POINT edge : {POINT{1279, 0}, POINT{1280, 0}, POINT{1280, 599}})
        EXPECT_EQ(batchWithThePointerMovedTo(automation, edge), std::nullopt) << edge.x << "," << edge.y;
}

// The user's pointer rests on the second monitor when the batch starts: the glide gets to (16, 16).
TEST_F(WindowsBatch, ABatchWhosePointerRestsOnTheSecondMonitorReachesTheClient) {
    if (!onTwoMonitors()) GTEST_SKIP() << "not the two-monitor desktop";
    SetCursorPos(2212, 576);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at) && at.x == 2212 && at.y == 576) << at.x << "," << at.y;
    const myfuction::ContactTurn turn(automation);
    myfuction::return_wechat_window(automation);
    EXPECT_TRUE(GetCursorPos(&at) && at.x == 16 && at.y == 16) << at.x << "," << at.y;
    myfuction::wechat_search(automation, "张小明");
    myfuction::wechat_send(automation, "你好");
    EXPECT_EQ(waitForOpensAndSends(transcript, 2),
              (std::vector<std::string>{R"(open @张小明 "张小明")", R"(send @张小明 "你好")"}));
}

}  // namespace
