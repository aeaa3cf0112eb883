// The Win32 stand-in takes what a person pastes as the real client does: a file on the clipboard as
// Explorer copies one (here by the Windows backend, as the tool puts it there) goes instead of any text
// and sits in the input as its mark until Ctrl+Enter sends it, and a text of several lines keeps its
// line breaks into the message sent.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "hang_limit.h"
#include "standin_process.h"
#include "transcript.h"
#include "utf16.h"
#include "windows_desktop.h"

namespace {

using pakto::Key;

// `kind @chat field "text" <path size>`, the parts a line lacks left out.
std::string described(const pakto::standin::TranscriptEntry& e) {
    std::string line = std::string(pakto::standin::replyKindName(e.kind)) + " @" + e.chat.value_or("-");
    if (e.field) line += " " + *e.field;
    if (e.text) line += " \"" + *e.text + "\"";
    if (e.path) line += " <" + *e.path + " " + (e.size ? std::to_string(*e.size) : "null") + ">";
    return line;
}

class Win32StandinPaste : public ::testing::Test {
protected:
    Win32StandinPaste() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"活动 资料 " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        poster_ = folder_ + L"\\海报.png";
        HANDLE made = CreateFileW(poster_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(made, "png", 3, &written, nullptr);
        CloseHandle(made);
    }
    ~Win32StandinPaste() override {
        DeleteFileW(poster_.c_str());
        RemoveDirectoryW(folder_.c_str());
        DeleteFileW(transcript.c_str());
    }

    void chord(Key modifier, Key key) {
        desktop.pressKey(modifier);
        desktop.pressKey(key);
        desktop.releaseKey(key);
        desktop.releaseKey(modifier);
    }
    void press(Key key) {
        desktop.pressKey(key);
        desktop.releaseKey(key);
    }
    // The transcript once it holds `count` lines.
    std::vector<std::string> repliesOnce(std::size_t count) {
        const ULONGLONG deadline = GetTickCount64() + pakto::test::kHangLimit.count();
        std::vector<std::string> lines;
        do {
            lines.clear();
            for (const auto& e : readTranscript(transcript)) lines.push_back(described(e));
            if (lines.size() >= count) break;
            Sleep(20);
        } while (GetTickCount64() < deadline);
        return lines;
    }

    std::wstring folder_, poster_;
    const std::wstring transcript = temporaryPath(L"pkt");
    StandInProcess client{transcript};
    pakto::WindowsDesktop desktop;
};

TEST_F(Win32StandinPaste, TakesAPastedFileAndATextOfSeveralLinesAsTheRealClientDoes) {
    desktop.movePointer({16, 16});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    chord(Key::Control, Key::F);
    desktop.setClipboardText("甲");
    chord(Key::Control, Key::V);
    repliesOnce(3);
    press(Key::Enter);
    repliesOnce(4);

    const std::string path = *pakto::utf16ToUtf8(poster_);
    desktop.setClipboardFile(path);
    chord(Key::Control, Key::V);
    repliesOnce(5);
    chord(Key::Control, Key::Enter);
    repliesOnce(6);
    desktop.setClipboardText("通知\n周六 9 点\n\n王老师");
    chord(Key::Control, Key::V);
    repliesOnce(7);
    chord(Key::Control, Key::Enter);

    const std::string file = " <" + path + " 3>";
    EXPECT_EQ(repliesOnce(8),
              (std::vector<std::string>{
                  "focus @-", "search-focus @-", "paste @- search \"甲\"", "open @甲 \"甲\"",
                  "paste @甲 message \"[文件] 海报.png\"" + file, "send @甲 \"[文件] 海报.png\"" + file,
                  "paste @甲 message \"通知\n周六 9 点\n\n王老师\"", "send @甲 \"通知\n周六 9 点\n\n王老师\""}));
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Control left held";
}

}  // namespace
