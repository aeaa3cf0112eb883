// The clipboard as another program sees it right after the backend wrote it.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "automation_error.h"
#include "clipboard_reader.h"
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

    // The bytes of a format, or nothing when it is absent.
    std::optional<std::string> bytesOf(UINT format) const {
        HANDLE data = GetClipboardData(format);
        if (!data) return std::nullopt;
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        if (!bytes) return std::nullopt;
        std::string copy(bytes, GlobalSize(data));
        GlobalUnlock(data);
        return copy;
    }
    std::optional<std::string> bytesOf(const wchar_t* formatName) const {
        return bytesOf(RegisterClipboardFormatW(formatName));
    }

    // The files of CF_HDROP, as a client that takes a dropped or pasted file reads them.
    std::vector<std::wstring> droppedFiles() const { return pakto::filesOfOpenClipboard(); }

private:
    bool opened_ = false;
};

std::wstring wideOf(const char* utf8) { return pakto::utf16FromUtf8(utf8).value_or(L"<not UTF-8>"); }

// A path as FileNameW holds it: UTF-16 up to its NUL.
std::wstring pathIn(const std::optional<std::string>& bytes) {
    if (!bytes) return L"<none>";
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()));
}

// The one file a Shell IDList Array names: the folder's list joined with the item's, named back by the
// shell.
std::wstring pathOfShellIdList(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() < 3 * sizeof(UINT)) return L"<none>";
    const auto* array = reinterpret_cast<const CIDA*>(bytes->data());
    if (array->cidl != 1) return L"<not one item>";
    const auto* folder = reinterpret_cast<LPCITEMIDLIST>(bytes->data() + array->aoffset[0]);
    const auto* item = reinterpret_cast<LPCITEMIDLIST>(bytes->data() + array->aoffset[1]);
    LPITEMIDLIST whole = ILCombine(folder, item);
    wchar_t path[MAX_PATH] = L"<unnamed>";
    SHGetPathFromIDListW(whole, path);
    ILFree(whole);
    return path;
}

// A file of a few bytes in a folder of its own, both with spaces and Chinese in their names.
std::wstring madeFile() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"活动 资料";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\海报 2.png";
    HANDLE made = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(made, "png", 3, &written, nullptr);
    CloseHandle(made);
    return file;
}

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

// A file goes as Explorer offers one it copied, and with no text a client could paste instead.
TEST(WindowsClipboard, OffersAFileInTheFormsExplorerGivesAndNoText) {
    const std::wstring file = madeFile();
    pakto::WindowsDesktop desktop;
    desktop.setClipboardFile(*pakto::utf16ToUtf8(file));
    ClipboardReader reader;
    ASSERT_TRUE(reader.opened());
    EXPECT_EQ(reader.droppedFiles(), std::vector<std::wstring>{file});
    EXPECT_EQ(reader.dwordOf(CFSTR_PREFERREDDROPEFFECT), DROPEFFECT_COPY);
    EXPECT_EQ(pathIn(reader.bytesOf(CFSTR_FILENAMEW)), file);
    EXPECT_EQ(pathOfShellIdList(reader.bytesOf(CFSTR_SHELLIDLIST)), file);
    for (const wchar_t* name : pakto::kClipboardExclusionFormats) EXPECT_EQ(reader.dwordOf(name), 0);
    for (UINT text : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) EXPECT_FALSE(IsClipboardFormatAvailable(text)) << text;
}

// A path longer than MAX_PATH, written with slashes, reaches the reader whole and as Explorer writes
// it. The file need not exist for that: its Shell IDList Array is what the shell cannot make then.
TEST(WindowsClipboard, OffersALongPathWholeWithBackslashes) {
    std::string utf8 = "C:/";
    std::wstring expected = L"C:\\";
    for (int i = 0; i < 60; ++i) {
        utf8 += "文件夹 " + std::to_string(i) + "/";
        expected += wideOf(("文件夹 " + std::to_string(i)).c_str()) + L"\\";
    }
    utf8 += "海报.png";
    expected += L"海报.png";
    ASSERT_GT(expected.size(), static_cast<std::size_t>(MAX_PATH));
    pakto::WindowsDesktop desktop;
    desktop.setClipboardFile(utf8);
    ClipboardReader reader;
    ASSERT_TRUE(reader.opened());
    EXPECT_EQ(reader.droppedFiles(), std::vector<std::wstring>{expected});
    EXPECT_EQ(pathIn(reader.bytesOf(CFSTR_FILENAMEW)), expected);
}

// Each form is rendered when a client first asks for it: every such render is a read, and the tool's
// own renders are no write by another program.
TEST(WindowsClipboard, EachFirstReadOfAFilesFormIsSeen) {
    const std::wstring file = madeFile();
    pakto::WindowsDesktop desktop;
    desktop.setClipboardFile(*pakto::utf16ToUtf8(file));
    EXPECT_FALSE(desktop.clipboardReads().last) << "offered, not yet read";
    const pakto::TimePoint before = desktop.now();
    {
        ClipboardReader reader;
        ASSERT_TRUE(reader.opened());
        EXPECT_EQ(reader.droppedFiles().size(), 1u);
    }
    const auto dropRead = desktop.clipboardReads().last;
    ASSERT_TRUE(dropRead);
    EXPECT_GE(*dropRead, before);
    EXPECT_TRUE(desktop.clipboardStillOurs());
    {
        ClipboardReader reader;
        ASSERT_TRUE(reader.opened());
        EXPECT_EQ(pathIn(reader.bytesOf(CFSTR_FILENAMEW)), file);
    }
    ASSERT_TRUE(desktop.clipboardReads().last);
    EXPECT_GE(*desktop.clipboardReads().last, *dropRead);
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_EQ(desktop.clipboardText(), std::nullopt) << "a file is no text";

    ClipboardThief thief(L"别的程序的文字");
    thief.write();
    EXPECT_FALSE(desktop.clipboardStillOurs());
}

TEST(WindowsClipboard, RefusesAFileByARelativePath) {
    pakto::WindowsDesktop desktop;
    for (const char* path : {"海报.png", "资料\\海报.png", "C:海报.png", "\\海报.png"})
        EXPECT_THROW(desktop.setClipboardFile(path), std::invalid_argument) << path;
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
