/*
 * Launches the client executable that sits beside the test program and finds its window by polling
 * the desktop's top-level windows for a visible one of the new process. The constructor returns
 * only once that window is found and throws otherwise, so a constructed object has a window to
 * drive. The destructor asks the window to close before it resorts to killing the process. The
 * transcript is read from disk on request, apart from the process's lifetime.
 */
#include "standin_process.h"

#include "hang_limit.h"
#include "transcript_parser.h"
#include "windows_clipboard.h"

#include <stdexcept>

namespace {

constexpr DWORD kStartTimeoutMs = static_cast<DWORD>(pakto::test::kHangLimit.count());

std::wstring besideThisExecutable(const wchar_t* name) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self, n);
    // The + 1 keeps the separator: "C:\t\a.exe" gives "C:\t\". With no separator, npos + 1 wraps
    // to 0 and the bare name remains.
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + name;
}

struct Search {
    DWORD pid;
    HWND found;
};

// Returning TRUE goes on to the next window; FALSE ends the enumeration at the first match.
BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

StandInProcess::StandInProcess(const std::wstring& transcript, const std::wstring& windowClass,
                               const std::wstring& secondTranscript, const std::vector<std::wstring>& options) {
    const std::wstring exe = besideThisExecutable(PAKTO_STANDIN_EXE);
    std::wstring commandLine = L"\"" + exe + L"\"";
    for (const std::wstring& option : options) commandLine += L" \"" + option + L"\"";
    commandLine += L" \"" + transcript + L"\"";
    // Arguments are positional, so an empty class still goes out as "" when a second transcript
    // follows it.
    if (!windowClass.empty() || !secondTranscript.empty()) commandLine += L" \"" + windowClass + L"\"";
    if (!secondTranscript.empty()) commandLine += L" \"" + secondTranscript + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, hence the mutable buffer.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
        throw std::runtime_error("cannot start the stand-in client, error " + std::to_string(GetLastError()));
    window_ = waitForWindow();
    if (!window_) {
        TerminateProcess(info_.hProcess, 1);
        throw std::runtime_error("the stand-in client showed no window");
    }
}

HWND StandInProcess::waitForWindow() {
    WaitForInputIdle(info_.hProcess, kStartTimeoutMs);
    const ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs;
    while (GetTickCount64() < deadline) {
        Search search{info_.dwProcessId, nullptr};
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // Both the pause between polls and an early way out when the client exits.
        if (WaitForSingleObject(info_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

StandInProcess::~StandInProcess() {
    if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info_.hProcess, kStartTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(info_.hProcess, 1);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}

std::wstring temporaryPath(const wchar_t* prefix) {
    wchar_t dir[MAX_PATH];
    wchar_t file[MAX_PATH];
    // With 0 as the unique number, the call also creates the file, empty.
    if (!GetTempPathW(MAX_PATH, dir) || !GetTempFileNameW(dir, prefix, 0, file))
        throw std::runtime_error("no temporary file");
    return file;
}

std::vector<pakto::standin::TranscriptEntry> readTranscript(const std::wstring& path) {
    return pakto::standin::readTranscriptFile(pakto::utf16ToUtf8(path).value_or(""));
}
