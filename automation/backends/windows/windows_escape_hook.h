#pragma once
// The user's Esc, seen by a low-level keyboard hook on a thread of its own. The asynchronous key
// state's "pressed since the last call" bit cannot serve: any other program that asks for it takes it
// away, so a quick tap is lost whenever one does. The hook sees every key event of the desktop as it
// comes, before any window gets it. Keys that a program injected (the tool's own among them) carry
// LLKHF_INJECTED and never count. A press of the tool's own that comes after a tap the batch has not
// looked at yet is held back by the hook: nothing the tool presses reaches a window after the user's Esc.
//
// The same thread hooks the pointer too, so that every key or button pressed and every move ends the
// batch's nap (WokenNap): a wait then looks only after something happened. The tool's own events
// (OwnInput) wake nothing: the guard's checks were made right before each. A release changes nothing
// that a look reads, so it wakes nothing. The pointer's hook is
// taken off while the tool glides, until its next key or button (a glide reads the pointer at every
// move anyway, and its waits look only for the stops): every move through a low-level hook is a round
// trip to this thread, which under Wine cost more than all the looks it spares.

#include <windows.h>

#include <atomic>
#include <thread>

#include "windows_woken_nap.h"

namespace pakto {

class EscapeHook {
public:
    // Installs the hooks and returns once they are in place; input wakes `nap`. `installed()` says
    // whether Windows took the keyboard's hook, `seesInput()` whether it took the pointer's as well.
    explicit EscapeHook(WokenNap& nap);
    // Removes the hooks and ends their thread.
    ~EscapeHook();
    EscapeHook(const EscapeHook&) = delete;
    EscapeHook& operator=(const EscapeHook&) = delete;

    bool installed() const { return installed_; }
    bool seesInput() const { return installed_ && pointerHookable_; }
    // Hooks the pointer again, and returns once it is hooked; false when Windows refused. From the
    // batch's thread, as is unhookPointer.
    bool hookPointer();
    // Takes the pointer's hook off, without waiting for it.
    void unhookPointer();
    // Whether the user pressed Esc since the last call (or since the hook was installed).
    bool pressedSinceLastAsked() { return taps_.exchange(0) > 0; }

    // What the hook procedure counts: a key-down of Esc typed on a keyboard.
    static bool isUsersEscapeDown(WPARAM message, const KBDLLHOOKSTRUCT& key);
    // What wakes the nap: any key or button pressed, the pointer moved or its wheel turned.
    static bool isPress(WPARAM message);

private:
    static LRESULT CALLBACK keyboardProcedure(int code, WPARAM message, LPARAM data);
    static LRESULT CALLBACK pointerProcedure(int code, WPARAM message, LPARAM data);
    void run(std::atomic<int>& ready);
    // On the hooks' thread: hooks or unhooks the pointer as asked.
    void watchPointer(bool on, HHOOK& pointer);

    WokenNap& nap_;
    std::atomic<int> taps_{0};
    std::thread thread_;
    DWORD threadId_ = 0;
    bool installed_ = false;
    bool pointerHookable_ = false;  // Windows took the pointer's hook at the start
    bool pointerWanted_ = false;    // as the batch's thread last asked
    std::atomic<bool> pointerHooked_{false};
    HANDLE pointerHookedEvent_ = nullptr;  // set by the hooks' thread once it hooked the pointer as asked
};

}  // namespace pakto
