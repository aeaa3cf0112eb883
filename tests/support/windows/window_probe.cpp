// pakto-window-probe.exe: what another program on the same Windows desktop learns of pakto.exe from
// outside, for the tests of the zip.
//
//   pakto-window-probe.exe answers TITLE_PREFIX
//       Every 150 ms, sends WM_NULL to the visible top-level window whose title starts with
//       TITLE_PREFIX, the way Windows checks for a hung window before it ghosts it as 「未响应」
//       (SendMessageTimeout, SMTO_ABORTIFHUNG, 0.2 s), and prints one line per probe, until ended:
//       "answered MICROSECONDS TITLE", "no answer TITLE" or "no window".
//   pakto-window-probe.exe held
//       Prints the virtual-key codes of the keys and mouse buttons that are down now, as Windows'
//       desktop-wide key state has them ("held: none" when nothing is).
//   pakto-window-probe.exe stay
//       Uses the desktop and stays until ended, showing nothing, as a user's shell does on Windows.
//   pakto-window-probe.exe end-at-paste terminate|fault|abort [alone]
//       Prints "watching", then, the second time Ctrl stays down for 20 ms (the paste's, after the
//       search's Ctrl+F; Ctrl+A's is let go at once), ends the process of the window titled
//       Pakto主界面 while its Ctrl is down: with TerminateProcess, as the task manager's End task
//       does, or with a thread started in it at address 0 (an access violation) or at abort, which
//       is ended outright 5 s later if it still runs (Wine's debugger holds a crashed process). With
//       "alone", its guardian (pakto-guardian.exe) is ended first. Prints "ended" or why it could not.
//   pakto-window-probe.exe query-end TITLE_PREFIX
//       Sends WM_QUERYENDSESSION to that window, as Windows does at log-off, and prints its answer:
//       "answer TRUE" or "answer FALSE" ("no window", "no answer").
//   pakto-window-probe.exe end TITLE_PREFIX
//       Sends WM_ENDSESSION with TRUE to that window: the session ends. Prints nothing.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <tlhelp32.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

constexpr UINT kAnswerLimitMs = 200;
constexpr DWORD kProbeIntervalMs = 150;

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring titleOf(HWND window) {
    wchar_t title[512];
    const int length = GetWindowTextW(window, title, 512);
    return std::wstring(title, length > 0 ? length : 0);
}

struct Search {
    const wchar_t* prefix;
    HWND found = nullptr;
};

BOOL CALLBACK matchTitle(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!IsWindowVisible(window) || titleOf(window).rfind(search->prefix, 0) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

double microsecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1e6 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void probeOnce(const wchar_t* prefix) {
    Search search{prefix};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        std::printf("no window\n");
        return;
    }
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    DWORD_PTR result = 0;
    const bool answered =
        SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &result) != 0;
    const std::string title = utf8(titleOf(search.found));
    if (answered)
        std::printf("answered %.0f %s\n", microsecondsSince(start), title.c_str());
    else
        std::printf("no answer %s\n", title.c_str());
}

int probeAnswers(const wchar_t* prefix) {
    for (;;) {
        probeOnce(prefix);
        std::fflush(stdout);
        Sleep(kProbeIntervalMs);
    }
}

int printHeld() {
    std::string held;
    char code[8];
    for (int vk = 1; vk < 255; ++vk) {
        if (GetAsyncKeyState(vk) >= 0) continue;
        std::snprintf(code, sizeof code, " 0x%02x", vk);
        held += code;
    }
    std::printf("held:%s\n", held.empty() ? " none" : held.c_str());
    return 0;
}

// Wine closes a desktop a second after the last program using it ended, and its clipboard bridge
// with it. A program started while the old desktop is still closing gets a new one, whose bridge
// spends its first seconds asking the old one's X window for the clipboard: a paste meanwhile gets
// what the Windows clipboard held before. A desktop in use throughout is never closed.
int stayOnTheDesktop() {
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}

bool ctrlDown() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

void waitForCtrlHeld() {
    for (;;) {
        while (ctrlDown()) Sleep(1);
        while (!ctrlDown()) Sleep(1);
        Sleep(20);
        if (ctrlDown()) return;
    }
}

bool endGuardianOf(DWORD tool) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool ended = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != tool ||
            std::wstring(entry.szExeFile).find(L"pakto-guardian") == std::wstring::npos)
            continue;
        const HANDLE guardian = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (guardian && TerminateProcess(guardian, 1) && WaitForSingleObject(guardian, 10000) == WAIT_OBJECT_0)
            ended = true;
        if (guardian) CloseHandle(guardian);
    }
    CloseHandle(snapshot);
    return ended;
}

// The C library is mapped at the same place in every process of the prefix, so its abort here is
// its abort there.
LPTHREAD_START_ROUTINE startOf(const std::wstring& how) {
    if (how == L"fault") return nullptr;
    return reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"msvcrt.dll"), "abort")));
}

int endAtPaste(const std::wstring& how, bool alone) {
    Search search{L"Pakto主界面"};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    DWORD id = 0;
    if (search.found) GetWindowThreadProcessId(search.found, &id);
    const HANDLE process = id ? OpenProcess(PROCESS_ALL_ACCESS, FALSE, id) : nullptr;
    if (!process) {
        std::printf("no process\n");
        return 1;
    }
    if (alone && !endGuardianOf(id)) {
        std::printf("no guardian ended\n");
        return 1;
    }
    std::printf("watching\n");
    std::fflush(stdout);
    waitForCtrlHeld();
    waitForCtrlHeld();
    bool ended = false;
    if (how == L"terminate") {
        ended = TerminateProcess(process, 1) != 0;
    } else {
        const HANDLE thread = CreateRemoteThread(process, nullptr, 0, startOf(how), nullptr, 0, nullptr);
        ended = thread != nullptr;
        if (thread) CloseHandle(thread);
        // Wine starts its debugger on a crash, which holds the process as Windows' crash report does
        // until it is dismissed: the process is ended once its handlers had their time.
        if (ended && WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
    }
    std::printf(ended ? "ended\n" : "not ended\n");
    return ended ? 0 : 1;
}

HWND windowTitled(const wchar_t* prefix) {
    Search search{prefix};
    EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
    if (!search.found) std::printf("no window\n");
    return search.found;
}

// Long enough for a batch to stop inside the question.
constexpr UINT kSessionAnswerLimitMs = 30000;

int sendSessionMessage(const wchar_t* prefix, UINT message, WPARAM flag) {
    const HWND window = windowTitled(prefix);
    if (!window) return 1;
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(window, message, flag, 0, SMTO_NORMAL, kSessionAnswerLimitMs, &result);
    // A window may end its process inside WM_ENDSESSION, which then answers nothing.
    if (message == WM_ENDSESSION) return 0;
    std::printf(!answered ? "no answer\n" : result ? "answer TRUE\n" : "answer FALSE\n");
    return answered ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone, as a Linux reader expects
    if (argc == 3 && std::wstring(argv[1]) == L"answers") return probeAnswers(argv[2]);
    if (argc == 2 && std::wstring(argv[1]) == L"held") return printHeld();
    if (argc == 2 && std::wstring(argv[1]) == L"stay") return stayOnTheDesktop();
    if ((argc == 3 || argc == 4) && std::wstring(argv[1]) == L"end-at-paste")
        return endAtPaste(argv[2], argc == 4 && std::wstring(argv[3]) == L"alone");
    if (argc == 3 && std::wstring(argv[1]) == L"query-end") return sendSessionMessage(argv[2], WM_QUERYENDSESSION, 0);
    if (argc == 3 && std::wstring(argv[1]) == L"end") return sendSessionMessage(argv[2], WM_ENDSESSION, TRUE);
    std::fprintf(stderr,
                 "usage: pakto-window-probe.exe answers TITLE_PREFIX | held | stay | end-at-paste HOW [alone] | "
                 "query-end TITLE_PREFIX | end TITLE_PREFIX\n");
    return 2;
}
