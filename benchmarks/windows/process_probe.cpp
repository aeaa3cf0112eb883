// pakto-process-probe.exe NAME: what Windows itself reports about the running program NAME (for
// example pakto.exe), for the Windows benchmark: its peak and current working set and its private
// bytes (GetProcessMemoryInfo) and its processor time (GetProcessTimes). Under Wine these come from
// Wine's own bookkeeping, which the benchmark sets beside what Linux reports for the same process.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>

namespace {

DWORD processNamed(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, name) == 0) found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

double mib(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

double seconds(const FILETIME& t) {
    ULARGE_INTEGER value;
    value.LowPart = t.dwLowDateTime;
    value.HighPart = t.dwHighDateTime;
    return static_cast<double>(value.QuadPart) / 1e7;  // 100 ns units
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pakto-process-probe.exe PROGRAM.exe\n");
        return 2;
    }
    const DWORD pid = processNamed(argv[1]);
    HANDLE process = pid ? OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid) : nullptr;
    if (!process) {
        std::fprintf(stderr, "no running program %ls\n", argv[1]);
        return 1;
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
        std::printf("windows peak working set: %.1f MiB\n", mib(memory.PeakWorkingSetSize));
        std::printf("windows working set: %.1f MiB\n", mib(memory.WorkingSetSize));
        std::printf("windows private bytes: %.1f MiB\n", mib(memory.PrivateUsage));
    }
    FILETIME created, ended, kernel, user;
    if (GetProcessTimes(process, &created, &ended, &kernel, &user))
        std::printf("windows cpu so far: %.3f s (user %.3f s, kernel %.3f s)\n", seconds(user) + seconds(kernel),
                    seconds(user), seconds(kernel));
    CloseHandle(process);
    return 0;
}
