// The clipboard as another program sees it right after the backend wrote it.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "automation_error.h"
#include "clipboard_thief.h"
#include "windows_clipboard.h"
#include "windows_desktop.h"

namespace {

class ClipboardReader {
public:
    ClipboardReader() { opened_ = OpenClipboard(nullptr); }
    ~ClipboardReader() {
        if (opened_) CloseClipboard();
    }
    bool opened() const { return opened_; }

    std::wstring text() const {
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (!data) return L"<none>";
        const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
        std::wstring copy = chars ? chars : L"<unlockable>";
        GlobalUnlock(data);
        return copy;
    }

    // The DWORD a registered format carries, or -1 when the format is absent.
    long long dwordOf(const wchar_t* formatName) const {
        HANDLE data = GetClipboardData(RegisterClipboardFormatW(formatName));
        if (!data || GlobalSize(data) < sizeof(DWORD)) return -1;
        const DWORD value = *static_cast<const DWORD*>(GlobalLock(data));
        GlobalUnlock(data);
        return value;
    }

private:
    bool opened_ = false;
};

TEST(WindowsClipboard, HoldsTheTextAtOnceAsUtf16) {
    pakto::WindowsDesktop desktop;
    for (const char* text : {"你好", "李雷 😀", "明天见 𠀀", "plain"}) {
        desktop.setClipboardText(text);
        ClipboardReader reader;
        ASSERT_TRUE(reader.opened());
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
        std::wstring expected(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &expected[0], n);
        expected.pop_back();
        EXPECT_EQ(reader.text(), expected) << text;
    }
}

// A message of several lines reaches a client's input with Windows' own line breaks, and is still the
// tool's text when read back.
TEST(WindowsClipboard, HoldsAMessageOfSeveralLinesWithWindowsLineBreaks) {
    pakto::WindowsDesktop desktop;
    desktop.setClipboardText("通知\n周六\n\n王老师");
    {
        ClipboardReader reader;
        ASSERT_TRUE(reader.opened());
        EXPECT_EQ(reader.text(), L"通知\r\n周六\r\n\r\n王老师");
    }
    EXPECT_EQ(desktop.clipboardText(), "通知\n周六\n\n王老师");
}

// The text is handed over when a program first asks for it: that read is seen, with its time, and the
// ones after it are Windows' own. The tool's own rendering is no write by another program.
TEST(WindowsClipboard, SeesTheFirstReadOfEachTextAndWhenItCame) {
    pakto::WindowsDesktop desktop;
    desktop.setClipboardText("一");
    EXPECT_FALSE(desktop.clipboardReads().last) << "offered, not yet read";
    EXPECT_FALSE(desktop.clipboardReads().laterReadsSeen);
    const pakto::TimePoint before = desktop.now();
    {
        ClipboardReader reader;
        ASSERT_TRUE(reader.opened());
        EXPECT_EQ(reader.text(), L"一");
    }
    const auto read = desktop.clipboardReads().last;
    ASSERT_TRUE(read);
    EXPECT_GE(*read, before);
    EXPECT_LE(*read, desktop.now());
    EXPECT_TRUE(desktop.clipboardStillOurs());

    desktop.setClipboardText("二");
    EXPECT_FALSE(desktop.clipboardReads().last) << "a new text starts unread";
}

// A text nobody asked for yet is put on the clipboard whole when the tool goes.
TEST(WindowsClipboard, ATextNotYetReadStaysAfterTheToolHasGone) {
    {
        pakto::WindowsDesktop desktop;
        desktop.setClipboardText("最后一条");
    }
    ClipboardReader reader;
    ASSERT_TRUE(reader.opened());
    EXPECT_EQ(reader.text(), L"最后一条");
}

TEST(WindowsClipboard, KeepsTheTextOutOfHistoryCloudAndMonitors) {
    pakto::WindowsDesktop desktop;
    desktop.setClipboardText("你好");
    ClipboardReader reader;
    ASSERT_TRUE(reader.opened());
    for (const wchar_t* name : pakto::kClipboardExclusionFormats) EXPECT_EQ(reader.dwordOf(name), 0);
}

TEST(WindowsClipboard, RefusesTextThatWouldBePastedCutShort) {
    pakto::WindowsDesktop desktop;
    EXPECT_THROW(desktop.setClipboardText(std::string("a\0b", 3)), pakto::AutomationError);
}

// Another program holding the clipboard open for `ms`, the way programs do: with a window of theirs.
void holdClipboard(DWORD ms, HANDLE opened) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    const bool holding = owner && OpenClipboard(owner);
    SetEvent(opened);
    if (!holding) return;
    Sleep(ms);
    CloseClipboard();
    DestroyWindow(owner);
}

TEST(WindowsClipboard, WaitsOutABriefHolderAndReportsALongOne) {
    pakto::WindowsDesktop desktop;
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);

    std::thread brief(holdClipboard, 60, opened);
    WaitForSingleObject(opened, INFINITE);
    EXPECT_NO_THROW(desktop.setClipboardText("短暂占用"));
    brief.join();

    ResetEvent(opened);
    std::thread longer(holdClipboard, 500, opened);
    WaitForSingleObject(opened, INFINITE);
    try {
        desktop.setClipboardText("长时间占用");
        ADD_FAILURE() << "wrote to a clipboard held by someone else";
    } catch (const pakto::AutomationError& e) {
        EXPECT_EQ(e.kind(), pakto::FailureKind::Platform);
    }
    longer.join();
    CloseHandle(opened);
}

// The clipboard watch's two questions, with another program (a thread with its own window) writing:
// is the clipboard still the tool's, and what does it hold now. The other program's EmptyClipboard
// asks the tool's owner window first and waits for the answer, so this also shows that the owner
// answers while the tool's thread does something else.
TEST(WindowsClipboard, KnowsWhenAnotherProgramWroteItAndReadsWhatItHolds) {
    pakto::WindowsDesktop desktop;
    desktop.setClipboardText("本工具的文字");
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_NE(GetClipboardOwner(), nullptr) << "opened without an owner window";
    EXPECT_EQ(desktop.clipboardText(), "本工具的文字");
    EXPECT_TRUE(desktop.clipboardStillOurs()) << "reading back is no write";

    for (const wchar_t* other : {L"别的程序的文字", L"本工具的文字"}) {
        ClipboardThief thief(other);
        thief.write();
        EXPECT_FALSE(desktop.clipboardStillOurs());
        EXPECT_EQ(desktop.clipboardText(), pakto::utf16ToUtf8(other));
        desktop.setClipboardText("本工具的文字");
        EXPECT_TRUE(desktop.clipboardStillOurs());
    }
}

}  // namespace
