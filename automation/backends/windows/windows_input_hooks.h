#pragma once
// The low-level hooks of the keyboard and the pointer, on a thread of their own: they hear the user's
// Esc, end the batch's nap at the user's input, and hold back a press of the tool's own that would
// follow the user's Esc.
//
// The user's Esc, seen by the keyboard's hook. The asynchronous key state's "pressed since the last
// call" bit cannot serve: any other program that asks for it takes it away, so a quick tap is lost
// whenever one does. The hook sees every key event of the desktop as it comes, before any window gets
// it. Keys that a program injected (the tool's own among them) carry LLKHF_INJECTED and never count,
// nor do the repeated presses of an Esc held down: only its first press is the user's, so an Esc held
// since before a batch started does not stop it. A press of the tool's own that comes after a tap the
// batch has not looked at yet is held back by the hook: nothing the tool presses reaches a window after
// the user's Esc.
//
// The same thread hooks the pointer too, so that every key or button pressed and every move ends the
// batch's nap (WokenNap): a wait then looks only after something happened. The tool's own events
// (OwnInput) wake nothing: the guard's checks were made right before each. A release changes nothing
// that a look reads, so it wakes nothing. The pointer's hook is taken off while the tool glides, until
// its next key or button (a glide reads the pointer at every move anyway, and its waits look only for
// the stops): every move through a low-level hook is a round trip to this thread, which under Wine
// costs more than the looks it spares.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "windows_woken_nap.h"

namespace pakto {

class InputHooks {
public:
    // Installs the hooks and returns once they are in place; input wakes `nap`. `installed()` says
    // whether Windows took the keyboard's hook, `seesInput()` whether it took the pointer's as well.
    explicit InputHooks(WokenNap& nap);
    // Removes the hooks and ends their thread.
    ~InputHooks();
    InputHooks(const InputHooks&) = delete;
    InputHooks& operator=(const InputHooks&) = delete;

    bool installed() const { return installed_; }
    bool seesInput() const { return installed_ && pointerHookable_; }
    // Hooks the pointer again, and returns once it is hooked; false when Windows refused. From the
    // batch's thread, as is unhookPointer.
    bool hookPointer();
    // Takes the pointer's hook off, without waiting for it.
    void unhookPointer();
    // Whether the user pressed Esc since the last call (or since the hook was installed).
    bool escapePressedSinceLastAsked() { return tap_.exchange(kNoTap) != kNoTap; }
    // Forgets a press of Esc stamped before `start` (the tick count of the input's message) and keeps
    // one from then on for the next call.
    void forgetEscapeBefore(DWORD start);

    // What the hook procedure counts: a key-down of Esc typed on a keyboard, and its key-up.
    static bool isUsersEscapeDown(WPARAM message, const KBDLLHOOKSTRUCT& key);
    static bool isUsersEscapeUp(WPARAM message, const KBDLLHOOKSTRUCT& key);
    // What wakes the nap: any key or button pressed, the pointer moved or its wheel turned.
    static bool isPress(WPARAM message);

private:
    static LRESULT CALLBACK keyboardProcedure(int code, WPARAM message, LPARAM data);
    static LRESULT CALLBACK pointerProcedure(int code, WPARAM message, LPARAM data);
    void run(std::atomic<int>& ready);
    // On the hooks' thread: hooks or unhooks the pointer as asked.
    void watchPointer(bool on, HHOOK& pointer);

    // The last press not asked for yet: its time in the low 32 bits under kTapped, or kNoTap.
    static constexpr std::uint64_t kNoTap = 0;
    static constexpr std::uint64_t kTapped = std::uint64_t{1} << 32;
    // On the hooks' thread: a press of Esc that is the key's first since it went up, as its
    // repetitions while held are no new press.
    void heardEscape(WPARAM message, const KBDLLHOOKSTRUCT& key);

    WokenNap& nap_;
    std::atomic<std::uint64_t> tap_{kNoTap};
    bool escapeHeld_ = false;  // the hooks' thread's only
    std::thread thread_;
    DWORD threadId_ = 0;
    bool installed_ = false;
    bool pointerHookable_ = false;  // Windows took the pointer's hook at the start
    bool pointerWanted_ = false;    // as the batch's thread last asked
    std::atomic<bool> pointerHooked_{false};
    HANDLE pointerHookedEvent_ = nullptr;  // set by the hooks' thread once it hooked the pointer as asked
};

}  // namespace pakto
