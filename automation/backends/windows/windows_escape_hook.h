#pragma once
// The user's Esc, seen by a low-level keyboard hook on a thread of its own. The asynchronous key
// state's "pressed since the last call" bit cannot serve: any other program that asks for it takes it
// away, so a quick tap is lost whenever one does. The hook sees every key event of the desktop as it
// comes, before any window gets it. Keys that a program injected (the tool's own among them) carry
// LLKHF_INJECTED and never count.

#include <windows.h>

#include <atomic>
#include <thread>

namespace pakto {

class EscapeHook {
public:
    // Installs the hook and returns once it is in place. `installed()` says whether Windows took it.
    EscapeHook();
    // Removes the hook and ends its thread.
    ~EscapeHook();
    EscapeHook(const EscapeHook&) = delete;
    EscapeHook& operator=(const EscapeHook&) = delete;

    bool installed() const { return installed_; }
    // Whether the user pressed Esc since the last call (or since the hook was installed).
    bool pressedSinceLastAsked() { return taps_.exchange(0) > 0; }

    // What the hook procedure counts: a key-down of Esc typed on a keyboard.
    static bool isUsersEscapeDown(WPARAM message, const KBDLLHOOKSTRUCT& key);

private:
    static LRESULT CALLBACK hookProcedure(int code, WPARAM message, LPARAM data);
    void run(std::atomic<int>& ready);

    std::atomic<int> taps_{0};
    std::thread thread_;
    DWORD threadId_ = 0;
    bool installed_ = false;
};

}  // namespace pakto
