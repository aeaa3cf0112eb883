#include "windows_input_hooks.h"

#include <utility>

#include "input_time.h"
#include "windows_own_input.h"

namespace pakto {

namespace {

// Posted to the hooks' thread: hook the pointer (wParam 1) or unhook it (0).
constexpr UINT kWatchPointer = WM_APP + 1;
// How long hookPointer waits for the hooks' thread at most.
constexpr DWORD kHookPointerLimitMs = 1000;

// A low-level hook procedure gets no pointer of its own: the one hook of the process counts here.
std::atomic<InputHooks*> activeHook{nullptr};

}  // namespace

bool InputHooks::isUsersEscapeDown(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    return down && key.vkCode == VK_ESCAPE && (key.flags & LLKHF_INJECTED) == 0;
}

bool InputHooks::isUsersEscapeUp(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    return up && key.vkCode == VK_ESCAPE && (key.flags & LLKHF_INJECTED) == 0;
}

void InputHooks::heardEscape(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    if (isUsersEscapeUp(message, key)) escapeHeld_ = false;
    if (!isUsersEscapeDown(message, key) || std::exchange(escapeHeld_, true)) return;
    tap_.store(kTapped | key.time);
}

// The last press alone tells: if it came before the start, so did every other. A press heard meanwhile
// is kept whatever its time, as it came after this was asked.
void InputHooks::forgetEscapeBefore(DWORD start) {
    std::uint64_t tap = tap_.load();
    if (tap == kNoTap || !inputCameBefore(static_cast<InputTime>(tap), start)) return;
    tap_.compare_exchange_strong(tap, kNoTap);
}

bool InputHooks::isPress(WPARAM message) {
    switch (message) {
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_XBUTTONUP: return false;
        default: return true;
    }
}

// Windows waits for these procedures before any window sees the input, and drops a hook that keeps it
// waiting too long (LowLevelHooksTimeout): they count, wake the nap and pass the input on. The tap is
// counted before the nap is woken, so the look after the nap finds it.
//
// The keyboard's hook sees every key in the order the system takes them, so it alone can tell a press
// of the tool's own that the batch sent after its last look, while a tap of Esc was already on its way:
// the look came too early to see the tap, and the press would follow the user's stop. Such a press goes
// no further, to no window; its release, and every release, passes.
LRESULT CALLBACK InputHooks::keyboardProcedure(int code, WPARAM message, LPARAM data) {
    InputHooks* hook = activeHook.load();
    if (code == HC_ACTION && hook) {
        const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        hook->heardEscape(message, key);
        if (isPress(message)) {
            if (!ownInput().isOwnKey(message, key))
                hook->nap_.wakeAtInput();
            else if (hook->tap_.load() != kNoTap)
                return 1;
        }
    }
    return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK InputHooks::pointerProcedure(int code, WPARAM message, LPARAM data) {
    InputHooks* hook = activeHook.load();
    if (code == HC_ACTION && hook && isPress(message) &&
        !ownInput().isOwnPointerEvent(message, *reinterpret_cast<const MSLLHOOKSTRUCT*>(data)))
        hook->nap_.wakeAtInput();
    return CallNextHookEx(nullptr, code, message, data);
}

InputHooks::InputHooks(WokenNap& nap) : nap_(nap), pointerHookedEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
    // One hook per process: a second one is not installed, and its owner watches as it can without.
    InputHooks* none = nullptr;
    if (!pointerHookedEvent_ || !activeHook.compare_exchange_strong(none, this)) return;
    std::atomic<int> ready{0};
    thread_ = std::thread([this, &ready] { run(ready); });
    while (ready.load() == 0) Sleep(1);
    installed_ = ready.load() > 0;
    pointerHookable_ = pointerWanted_ = pointerHooked_.load();
    if (!installed_) {
        thread_.join();
        activeHook.store(nullptr);
    }
}

InputHooks::~InputHooks() {
    if (installed_) {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        activeHook.store(nullptr);
    }
    if (pointerHookedEvent_) CloseHandle(pointerHookedEvent_);
}

bool InputHooks::hookPointer() {
    if (!pointerWanted_) {
        pointerWanted_ = true;
        if (PostThreadMessageW(threadId_, kWatchPointer, 1, 0))
            WaitForSingleObject(pointerHookedEvent_, kHookPointerLimitMs);
    }
    return pointerHooked_.load();
}

void InputHooks::unhookPointer() {
    if (!pointerWanted_) return;
    pointerWanted_ = false;
    PostThreadMessageW(threadId_, kWatchPointer, 0, 0);
}

void InputHooks::watchPointer(bool on, HHOOK& pointer) {
    if (on && !pointer) pointer = SetWindowsHookExW(WH_MOUSE_LL, pointerProcedure, GetModuleHandleW(nullptr), 0);
    if (!on && pointer && UnhookWindowsHookEx(pointer)) pointer = nullptr;
    pointerHooked_.store(pointer != nullptr);
    if (on) SetEvent(pointerHookedEvent_);
}

// The hooks are called on the thread that installed them, from inside that thread's message loop.
void InputHooks::run(std::atomic<int>& ready) {
    threadId_ = GetCurrentThreadId();
    MSG message;
    // The queue exists before anyone posts WM_QUIT to it.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    HHOOK keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, keyboardProcedure, GetModuleHandleW(nullptr), 0);
    HHOOK pointer = keyboard ? SetWindowsHookExW(WH_MOUSE_LL, pointerProcedure, GetModuleHandleW(nullptr), 0) : nullptr;
    pointerHooked_.store(pointer != nullptr);
    ready.store(keyboard ? 1 : -1);
    if (!keyboard) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!message.hwnd && message.message == kWatchPointer) {
            watchPointer(message.wParam != 0, pointer);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (pointer) UnhookWindowsHookEx(pointer);
    UnhookWindowsHookEx(keyboard);
}

}  // namespace pakto
