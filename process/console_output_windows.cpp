#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "console_output.h"

namespace pakto {

namespace {

// Output redirected to a file or a pipe already has a handle: it is left alone.
bool hasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::vector<unsigned long> consoleProcesses() {
    std::vector<DWORD> list(16);
    for (;;) {
        const DWORD count = GetConsoleProcessList(list.data(), static_cast<DWORD>(list.size()));
        if (count == 0) return {};
        if (count <= list.size()) return std::vector<unsigned long>(list.begin(), list.begin() + count);
        list.resize(count + 8);
    }
}

// Every process's number beside its parent's, as the system lists them now.
std::vector<PROCESSENTRY32W> allProcesses() {
    std::vector<PROCESSENTRY32W> all;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return all;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        all.push_back(entry);
    CloseHandle(snapshot);
    return all;
}

DWORD parentOf(DWORD process) {
    for (const PROCESSENTRY32W& entry : allProcesses())
        if (entry.th32ProcessID == process) return entry.th32ParentProcessID;
    return 0;
}

std::vector<unsigned long> childrenOf(DWORD process) {
    std::vector<unsigned long> children;
    for (const PROCESSENTRY32W& entry : allProcesses())
        if (entry.th32ParentProcessID == process) children.push_back(entry.th32ProcessID);
    return children;
}

ULONGLONG createdAt(HANDLE process) {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

// Written once, before the console's handler is installed; read on the console's own thread.
ConsoleAtAttach atAttach;
// Held open from the attach on, so that the parent's number is not given to another process while
// this one runs.
HANDLE parentProcess = nullptr;
std::atomic<bool> attached{false};

// The parent, kept only when it started before this process: the number of one that ended already may
// have gone to a process started since.
void rememberTheConsole() {
    atAttach.self = GetCurrentProcessId();
    atAttach.attached = consoleProcesses();
    const DWORD parent = parentOf(atAttach.self);
    HANDLE process = parent ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, parent) : nullptr;
    const ULONGLONG parentCreated = process ? createdAt(process) : 0;
    if (process && (parentCreated == 0 || parentCreated > createdAt(GetCurrentProcess()))) {
        CloseHandle(process);
        process = nullptr;
    }
    parentProcess = process;
    atAttach.parent = process ? parent : 0;
    attached.store(true);
}

bool onAConsole() {
    DWORD one[1];
    return GetConsoleProcessList(one, 1) > 0;
}

}  // namespace

// Wine gives a GUI program the console of the console program that started it, as Windows does not:
// AttachConsole then fails, and the console is that one all the same.
void attachStandardOutputToParentConsole() {
    const bool out = hasHandle(STD_OUTPUT_HANDLE), errors = hasHandle(STD_ERROR_HANDLE);
    if (out && errors) {
        if (onAConsole()) rememberTheConsole();
        return;
    }
    // Started from Explorer there is no console to attach to, and the lines simply go nowhere.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && !onAConsole()) return;
    rememberTheConsole();
    SetConsoleOutputCP(CP_UTF8);
    FILE* ignored = nullptr;
    if (!out) freopen_s(&ignored, "CONOUT$", "w", stdout);
    if (!errors) freopen_s(&ignored, "CONOUT$", "w", stderr);
}

bool consoleStillWaitsForThisProcess() {
    if (!attached.load()) return true;
    ConsoleNow now;
    now.parentRuns = parentProcess && WaitForSingleObject(parentProcess, 0) == WAIT_TIMEOUT;
    now.attached = consoleProcesses();
    now.ownChildren = childrenOf(atAttach.self);
    return consoleStillWaits(atAttach, now);
}

}  // namespace pakto
