// pakto-one-per-desktop-peer.exe: another program of the same user on the desktop of the zip's tests,
// which reaches a desktop's one Pakto by the names the channel uses (one_per_desktop_names_windows.h)
// and then says nothing.
//
//   pakto-one-per-desktop-peer.exe busy-owner
//       Claims the desktop as a Pakto would, then makes the pipe's one and only instance and connects
//       to it itself, saying nothing: every start that follows finds the claim taken and the pipe busy
//       throughout. Prints "busy" (or why not) and stays until ended.
//   pakto-one-per-desktop-peer.exe silent-client
//       Connects to the running Pakto's pipe and says nothing, and connects again whenever Pakto drops
//       it. Prints "connected" (or why not) and stays until ended.
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "one_per_desktop_names_windows.h"

namespace {

int say(const char* line, int status) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    return status;
}

HANDLE openPipe(const std::wstring& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) return pipe;
        WaitNamedPipeW(name.c_str(), 100);
    }
    return INVALID_HANDLE_VALUE;
}

int busyOwner() {
    const std::wstring pipe = pakto::desktopPipeName(), claim = pakto::desktopClaimName();
    if (pipe.empty() || claim.empty()) return say("no names", 1);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, claim.c_str());
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return say("claim taken", 1);
    const HANDLE only = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 64, 64, 0, nullptr);
    if (only == INVALID_HANDLE_VALUE) return say("no pipe", 1);
    const HANDLE client = CreateFileW(pipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (client == INVALID_HANDLE_VALUE) return say("not connected", 1);
    if (!ConnectNamedPipe(only, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return say("not connected", 1);
    say("busy", 0);
    Sleep(INFINITE);
    return 0;
}

// Pakto drops a peer that says nothing for 2 s: this one connects again at once, so that it holds an
// instance nearly all the time.
int silentClient() {
    const std::wstring pipe = pakto::desktopPipeName();
    if (pipe.empty()) return say("no names", 1);
    for (bool first = true;; first = false) {
        const HANDLE connected = openPipe(pipe);
        if (connected == INVALID_HANDLE_VALUE) return say("not connected", 1);
        if (first) say("connected", 0);
        char byte = 0;
        DWORD read = 0;
        while (ReadFile(connected, &byte, 1, &read, nullptr) && read == 1) {
        }
        CloseHandle(connected);
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in \n alone, as a Linux reader expects
    if (argc == 2 && std::wstring(argv[1]) == L"busy-owner") return busyOwner();
    if (argc == 2 && std::wstring(argv[1]) == L"silent-client") return silentClient();
    std::fprintf(stderr, "usage: pakto-one-per-desktop-peer.exe busy-owner | silent-client\n");
    return 2;
}
