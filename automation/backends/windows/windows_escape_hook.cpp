#include "windows_escape_hook.h"

namespace pakto {

namespace {

// A low-level hook procedure gets no pointer of its own: the one hook of the process counts here.
std::atomic<std::atomic<int>*> activeTaps{nullptr};

}  // namespace

bool EscapeHook::isUsersEscapeDown(WPARAM message, const KBDLLHOOKSTRUCT& key) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    return down && key.vkCode == VK_ESCAPE && (key.flags & LLKHF_INJECTED) == 0;
}

// Windows waits for this procedure before any window sees the key, and drops a hook that keeps it
// waiting too long (LowLevelHooksTimeout): it only counts and passes the key on.
LRESULT CALLBACK EscapeHook::hookProcedure(int code, WPARAM message, LPARAM data) {
    std::atomic<int>* taps = activeTaps.load();
    if (code == HC_ACTION && taps && isUsersEscapeDown(message, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(data)))
        taps->fetch_add(1);
    return CallNextHookEx(nullptr, code, message, data);
}

EscapeHook::EscapeHook() {
    // One hook per process: a second one is not installed, and its owner watches as it can without.
    std::atomic<int>* none = nullptr;
    if (!activeTaps.compare_exchange_strong(none, &taps_)) return;
    std::atomic<int> ready{0};
    thread_ = std::thread([this, &ready] { run(ready); });
    while (ready.load() == 0) Sleep(1);
    installed_ = ready.load() > 0;
    if (!installed_) {
        thread_.join();
        activeTaps.store(nullptr);
    }
}

EscapeHook::~EscapeHook() {
    if (!installed_) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    activeTaps.store(nullptr);
}

// The hook is called on the thread that installed it, from inside that thread's message loop.
void EscapeHook::run(std::atomic<int>& ready) {
    threadId_ = GetCurrentThreadId();
    MSG message;
    // The queue exists before anyone posts WM_QUIT to it.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, hookProcedure, GetModuleHandleW(nullptr), 0);
    ready.store(hook ? 1 : -1);
    if (!hook) return;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    UnhookWindowsHookEx(hook);
}

}  // namespace pakto
