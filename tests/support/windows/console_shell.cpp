// pakto-console-shell.exe: a console program that starts pakto.exe as a shell does, on its own console,
// and then sends that console Ctrl+C or Ctrl+Break, which Windows delivers to every process on it.
//
//   pakto-console-shell.exe waits|later c|break|close PROGRAM
//       Starts PROGRAM with no standard error of its own, so that it attaches to this console for
//       it, as pakto.exe started from cmd does; waits until PROGRAM is on the console and shows a
//       window. "waits": this shell goes on waiting for it, as `start /wait` or a script does.
//       "later": a later command's program (this shell again, as "linger") comes to the console
//       first, as after cmd came back to its prompt. Then sends Ctrl+C or Ctrl+Break to the console,
//       or closes the console's window, and prints "ended 0xSTATUS" once PROGRAM ended, or "runs" when
//       it still runs 3 s later.
//   pakto-console-shell.exe linger
//       Stays on the console, taking its Ctrl+C and Ctrl+Break, until ended.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Taken, so that this process goes on; a handler, not SetConsoleCtrlHandler(nullptr, TRUE), which the
// programs it starts would inherit.
BOOL WINAPI takeTheKey(DWORD) { return TRUE; }

int say(const std::string& line, int status) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return status;
}

bool onTheConsole(DWORD process) {
    std::vector<DWORD> list(64);
    const DWORD count = GetConsoleProcessList(list.data(), static_cast<DWORD>(list.size()));
    for (DWORD i = 0; i < count && i < list.size(); ++i)
        if (list[i] == process) return true;
    return false;
}

struct Shown {
    DWORD process;
    bool found = false;
};

BOOL CALLBACK findShown(HWND window, LPARAM param) {
    auto* shown = reinterpret_cast<Shown*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == shown->process && IsWindowVisible(window)) shown->found = true;
    return !shown->found;
}

bool showsAWindow(DWORD process) {
    Shown shown{process};
    EnumWindows(findShown, reinterpret_cast<LPARAM>(&shown));
    return shown.found;
}

bool waitFor(bool (*condition)(DWORD), DWORD process, DWORD limitMs) {
    for (DWORD waited = 0; waited < limitMs; waited += 50) {
        if (condition(process)) return true;
        Sleep(50);
    }
    return false;
}

bool start(std::wstring commandLine, bool withoutStandardError, PROCESS_INFORMATION& started) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (withoutStandardError) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = nullptr;
    }
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &started) != 0;
}

int run(const std::wstring& how, const std::wstring& key, const std::wstring& program) {
    // Started from Linux, it has no console: it makes one, and keeps its output where it was.
    DWORD none[1];
    if (GetConsoleProcessList(none, 1) == 0) {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE), output = GetStdHandle(STD_OUTPUT_HANDLE);
        FreeConsole();
        if (!AllocConsole()) return say("no console " + std::to_string(GetLastError()), 1);
        SetStdHandle(STD_INPUT_HANDLE, input);
        SetStdHandle(STD_OUTPUT_HANDLE, output);
    }
    SetConsoleCtrlHandler(takeTheKey, TRUE);
    PROCESS_INFORMATION tool{};
    if (!start(L"\"" + program + L"\"", true, tool)) return say("not started", 1);
    if (!waitFor(onTheConsole, tool.dwProcessId, 60000)) return say("not on the console", 1);
    if (!waitFor(showsAWindow, tool.dwProcessId, 60000)) return say("no window", 1);
    PROCESS_INFORMATION later{};
    if (how == L"later") {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        if (!start(L"\"" + std::wstring(self) + L"\" linger", false, later)) return say("no later command", 1);
        if (!waitFor(onTheConsole, later.dwProcessId, 60000)) return say("later command not on the console", 1);
    }
    if (key == L"close") {
        // As the user closes the console's window: every process on it gets CTRL_CLOSE_EVENT, this
        // one too, which may not live to say what came of it.
        const HWND console = GetConsoleWindow();
        if (!console) return say("no console window", 1);
        say("sending", 0);
        PostMessageW(console, WM_CLOSE, 0, 0);
    } else {
        say("sending", 0);
        GenerateConsoleCtrlEvent(key == L"break" ? CTRL_BREAK_EVENT : CTRL_C_EVENT, 0);
    }
    const bool ended = WaitForSingleObject(tool.hProcess, 3000) == WAIT_OBJECT_0;
    if (later.hProcess) TerminateProcess(later.hProcess, 0);
    if (!ended) return say("runs", 0);
    DWORD status = 0;
    GetExitCodeProcess(tool.hProcess, &status);
    char line[32];
    std::snprintf(line, sizeof line, "ended 0x%08lx", static_cast<unsigned long>(status));
    return say(line, 0);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone, as a Linux reader expects
    if (argc == 2 && std::wstring(argv[1]) == L"linger") {
        SetConsoleCtrlHandler(takeTheKey, TRUE);
        Sleep(INFINITE);
    }
    if (argc == 4 && (std::wstring(argv[1]) == L"waits" || std::wstring(argv[1]) == L"later"))
        return run(argv[1], argv[2], argv[3]);
    std::fprintf(stderr, "usage: pakto-console-shell.exe waits|later c|break|close PROGRAM | linger\n");
    return 2;
}
