#pragma once
// The Windows tests' hands on the Linux side of Wine, and another program that polls Esc.

#include <windows.h>

#include <string>

// Starts a program of the Linux side: Wine runs ELF programs itself, but hands back no handle to wait
// on, so the caller waits for what the program does instead.
void startOnLinux(std::wstring commandLine);

// Esc held for 20 ms, as a quick tap is, `afterMs` from now, typed through the X server's XTEST as a
// keyboard would (Wine passes it on as a keyboard's own key, not as injected input).
void tapEscapeOnTheKeyboardAfter(int afterMs);

// Another program taking the key state's "pressed since" bit all the time, as hotkey tools and games
// do, for as long as this lives.
class EscapePoller {
public:
    EscapePoller();
    ~EscapePoller();
    EscapePoller(const EscapePoller&) = delete;
    EscapePoller& operator=(const EscapePoller&) = delete;

private:
    PROCESS_INFORMATION info_{};
};
