/*
 * Starts helper processes for the tests: a key tap that runs on by itself, and a poller that lives
 * as long as its EscapePoller.
 */
#include "linux_side.h"

#include <stdexcept>

void startOnLinux(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, hence the string taken by value.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        throw std::runtime_error("could not start a Linux program: " + std::to_string(GetLastError()));
    // Closing the handles does not end the process; nobody waits for it.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

void tapEscapeOnTheKeyboardAfter(int afterMs) {
    // xdotool sleeps in seconds: 1500 ms becomes 1.500000.
    startOnLinux(L"Z:\\usr\\bin\\xdotool sleep " + std::to_wstring(afterMs / 1000.0) +
                 L" keydown Escape sleep 0.02 keyup Escape");
}

EscapePoller::EscapePoller() {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = PAKTO_ESCAPE_POLLER_EXE;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
        throw std::runtime_error("could not start the poller: " + std::to_string(GetLastError()));
    Sleep(300);  // polling by now
}

EscapePoller::~EscapePoller() {
    TerminateProcess(info_.hProcess, 0);
    // Termination is asynchronous, so wait, at most five seconds.
    WaitForSingleObject(info_.hProcess, 5000);
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
}
