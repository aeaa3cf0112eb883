// The client's window gone in the middle of a batch, a second window of the client's own in its place,
// a dialog of the client's own after a chat opened, and the shell's desktop at the client's point: in
// none of them may a key reach another window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>
#include <variant>

#include "automation_error.h"
#include "myfuction.h"
#include "standin_process.h"
#include "transcript.h"
#include "windows_clipboard.h"
#include "windows_desktop.h"

namespace {

using pakto::FailureKind;

// The pointer starts where a user's would: away from the corners that stop a batch.
void pointerToMiddle() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2); }

// Runs one contact's turn; the kind of the stop, or nothing when the turn went through.
std::optional<FailureKind> serve(pakto::AutomationContext& automation, const std::string& contact,
                                 const std::string& message) {
    try {
        const myfuction::ContactTurn turn(automation);
        myfuction::return_wechat_window(automation);
        myfuction::wechat_search(automation, contact);
        myfuction::wechat_send(automation, message);
    } catch (const pakto::AutomationError& e) {
        return e.kind();
    }
    return std::nullopt;
}

// What a stand-in did in reply to keys, after it had time to record anything still on its way: every
// reply but the focus that a click gives it, as `kind @chat`.
std::vector<std::string> repliesToKeys(const std::wstring& path) {
    Sleep(300);
    std::vector<std::string> replies;
    for (const auto& e : readTranscript(path))
        if (e.kind != pakto::standin::ReplyKind::Focus)
            replies.push_back(std::string(pakto::standin::replyKindName(e.kind)) + " @" + e.chat.value_or("-"));
    return replies;
}

class WindowsClient : public ::testing::Test {
protected:
    ~WindowsClient() override {
        for (const auto& path : {beneathTranscript, clientTranscript}) DeleteFileW(path.c_str());
    }

    const std::wstring beneathTranscript = temporaryPath(L"pkb");
    const std::wstring clientTranscript = temporaryPath(L"pkc");
    pakto::WindowsDesktop desktop;
    pakto::AutomationContext automation{desktop};
};

TEST_F(WindowsClient, AClientWindowGoneAfterTheFirstContactStopsBeforeAnyKeyReachesTheProgramBeneath) {
    const StandInProcess beneath{beneathTranscript};  // another chat program, covered by the client
    const StandInProcess client{clientTranscript};
    pointerToMiddle();
    myfuction::check_ready(automation);

    ASSERT_EQ(serve(automation, "甲一", "一"), std::nullopt);
    client.hideWindow();
    EXPECT_EQ(serve(automation, "乙二", "一"), FailureKind::ClientGone);

    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
    EXPECT_EQ(repliesToKeys(beneathTranscript), std::vector<std::string>{}) << "keys reached the program beneath";
    EXPECT_EQ(repliesToKeys(clientTranscript),
              (std::vector<std::string>{"search-focus @-", "paste @-", "open @甲一", "paste @甲一", "send @甲一"}));
}

// The client's main window hides once its first message went out, and a second window of its own
// takes its place at (16, 16): the same process, another window. Not one key may reach that window.
TEST_F(WindowsClient, ASecondWindowOfTheClientAtItsPointGetsNotOneKey) {
    const std::wstring secondTranscript = temporaryPath(L"pk2");
    {
        const StandInProcess client{clientTranscript, L"", secondTranscript};
        pointerToMiddle();
        myfuction::check_ready(automation);

        const pakto::WindowId mainWindow = desktop.windowAt({16, 16});
        ASSERT_EQ(serve(automation, "甲一", "一"), std::nullopt);
        // The client puts its second window in place once the message went out.
        pakto::WindowId there = mainWindow;
        for (int i = 0; i < 100 && there == mainWindow; ++i, Sleep(20)) there = desktop.windowAt({16, 16});
        ASSERT_NE(there, mainWindow);
        EXPECT_EQ(desktop.describeWindow(there).application, client.pid());
        EXPECT_EQ(serve(automation, "乙二", "一"), FailureKind::ClientGone);

        EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
        EXPECT_EQ(repliesToKeys(secondTranscript), std::vector<std::string>{}) << "keys reached the second window";
        EXPECT_EQ(repliesToKeys(clientTranscript),
                  (std::vector<std::string>{"search-focus @-", "paste @-", "open @甲一", "paste @甲一", "send @甲一"}));
    }
    DeleteFileW(secondTranscript.c_str());
}

// As soon as 乙二's chat opened, the client shows a dialog of its own, an owned window that takes the
// keyboard focus, as a real client's notice does: the same process, another window. Not one of 乙二's
// keys may reach it; the first contact, before the dialog, is served whole.
TEST_F(WindowsClient, ADialogOfTheClientAfterAChatOpensGetsNotOneKey) {
    const StandInProcess client{clientTranscript, L"", L"", {L"--dialog-after-open", L"乙二:0"}};
    pointerToMiddle();
    myfuction::check_ready(automation);

    ASSERT_EQ(serve(automation, "甲一", "一"), std::nullopt);
    EXPECT_EQ(serve(automation, "乙二", "一"), FailureKind::OtherWindowFocused);

    EXPECT_EQ(desktop.describeWindow(desktop.activeWindow()).title, "替身客户端 – 提示");
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
    std::vector<std::string> replies{"search-focus @-",    "paste @-",    "open @甲一", "paste @甲一", "send @甲一",
                                     "search-focus @甲一", "paste @甲一", "open @乙二", "dialog @乙二"};
    EXPECT_EQ(repliesToKeys(clientTranscript), replies) << "no key after the dialog came, in the dialog or in the chat";
    // The other side of that check: a key that does reach the dialog is recorded.
    desktop.pressKey(pakto::Key::A);
    desktop.releaseKey(pakto::Key::A);
    replies.push_back("dialog-key @乙二");
    EXPECT_EQ(repliesToKeys(clientTranscript), replies);
}

// The status bar and the boxes name the client by its window's title and its program's image.
TEST_F(WindowsClient, TheWindowAtTheClientsPointIsNamedAndIsTheOneTheClickBringsForward) {
    const StandInProcess client{clientTranscript};
    pointerToMiddle();
    const pakto::WindowId there = desktop.windowAt({16, 16});
    const pakto::WindowDescription named = desktop.describeWindow(there);
    EXPECT_EQ(named.application, client.pid());
    EXPECT_EQ(named.title, "替身客户端");
    EXPECT_EQ(pakto::utf8ToUtf16(named.program), PAKTO_STANDIN_EXE);
    EXPECT_FALSE(named.shell);
    myfuction::check_ready(automation);
    EXPECT_EQ(serve(automation, "甲一", "一"), std::nullopt);
    EXPECT_EQ(desktop.activeWindow(), there);
}

// Read before the first click, without clicking: a batch whose (16, 16) holds the shell's desktop or
// taskbar never starts.
TEST_F(WindowsClient, TheShellsDesktopOrTaskbarAtTheClientsPointRefusesTheBatchBeforeAnyEvent) {
    for (const wchar_t* shellClass : {L"Progman", L"WorkerW", L"Shell_TrayWnd"}) {
        const std::wstring transcript = temporaryPath(L"pks");
        {
            const StandInProcess shell{transcript, shellClass};
            pointerToMiddle();
            std::optional<FailureKind> refused;
            try {
                myfuction::check_ready(automation);
            } catch (const pakto::AutomationError& e) {
                refused = e.kind();
                EXPECT_TRUE(std::get<pakto::NoClientAtPoint>(e.failure()).there.shell);
            }
            EXPECT_EQ(refused, FailureKind::NoClientAtPoint);
            EXPECT_EQ(readTranscript(transcript).size(), 0u) << "not even the click";
        }
        DeleteFileW(transcript.c_str());
    }
}

}  // namespace
