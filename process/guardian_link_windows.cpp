// The guardian on Windows: pakto-guardian.exe beside pakto.exe, started with the read end of an
// anonymous pipe as its standard input, the only handle it inherits that the tool made for it; the
// write end stays the tool's alone, so the pipe breaks when the tool ends. The write end does not
// wait (PIPE_NOWAIT): a guardian that does not read never holds up the batch.

#include <windows.h>

#include <string>
#include <vector>

#include "guardian_link.h"

namespace pakto {

namespace {

std::wstring guardianPath() {
    wchar_t exe[MAX_PATH];
    const DWORD size = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (size == 0 || size == MAX_PATH) return {};
    std::wstring path(exe, size);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + L"pakto-guardian.exe";
}

// Only `input` is handed down: another handle the tool holds inheritable (a console's, a pipe its own
// starter reads to the end) would otherwise stay open as long as the guardian runs.
bool inheritOnly(HANDLE& input, std::vector<char>& attributes, STARTUPINFOEXW& startup) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    attributes.resize(size);
    startup.lpAttributeList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    if (!InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size)) return false;
    return UpdateProcThreadAttribute(startup.lpAttributeList, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &input,
                                     sizeof input, nullptr, nullptr) != 0;
}

// The guardian's process id, or 0 when it did not start.
DWORD spawnGuardian(const std::wstring& path, HANDLE input) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    std::vector<char> attributes;
    const bool listed = inheritOnly(input, attributes, startup);
    std::wstring commandLine = L"\"" + path + L"\"";
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW | (listed ? EXTENDED_STARTUPINFO_PRESENT : 0), nullptr,
                                        nullptr, &startup.StartupInfo, &process);
    if (listed) DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!started) return 0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
}

}  // namespace

bool GuardianLink::start(const std::string& given) {
    const std::wstring path = given.empty() ? guardianPath() : std::wstring(given.begin(), given.end());
    if (path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 4096)) return false;
    DWORD noWait = PIPE_NOWAIT;
    SetNamedPipeHandleState(writeEnd, &noWait, nullptr, nullptr);
    const DWORD started =
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ? spawnGuardian(path, readEnd) : 0;
    CloseHandle(readEnd);
    if (started == 0) {
        CloseHandle(writeEnd);
        return false;
    }
    end_ = reinterpret_cast<std::intptr_t>(writeEnd);
    process_ = static_cast<long>(started);
    return true;
}

long GuardianLink::write(const char* bytes, std::size_t size) noexcept {
    DWORD written = 0;
    if (WriteFile(reinterpret_cast<HANDLE>(end_), bytes, static_cast<DWORD>(size), &written, nullptr))
        return static_cast<long>(written);
    return GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE ? -1 : 0;
}

void GuardianLink::endGuardian() noexcept {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(process_));
    if (!process) return;
    TerminateProcess(process, 1);
    CloseHandle(process);
}

void GuardianLink::close() noexcept {
    if (end_ == -1) return;
    CloseHandle(reinterpret_cast<HANDLE>(end_));
    end_ = -1;
}

}  // namespace pakto
