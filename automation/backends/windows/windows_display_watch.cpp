#include "windows_display_watch.h"

namespace pakto {

namespace {

constexpr const wchar_t* kClassName = L"PaktoDisplayWatch";
constexpr const wchar_t* kVideoKey = L"HARDWARE\\DEVICEMAP\\VIDEO";

bool registerClass(WNDPROC procedure) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

DisplayChangeWatch::DisplayChangeWatch() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready) return;
    thread_ = std::thread(&DisplayChangeWatch::run, this, ready);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

DisplayChangeWatch::~DisplayChangeWatch() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

std::optional<unsigned> DisplayChangeWatch::announcements() const {
    if (!listening_.load()) return std::nullopt;
    return announcements_.load();
}

// Broadcasts reach hidden top-level windows too, but no message-only one: the window is a popup that is
// never shown.
LRESULT CALLBACK DisplayChangeWatch::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    auto* self = reinterpret_cast<DisplayChangeWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_DISPLAYCHANGE) self->announcements_.fetch_add(1);
    return DefWindowProcW(window, message, w, l);
}

// A notification is good for one change, and Windows ties it to the thread that asked for it: this
// thread asks again after each, and lives as long as the watch.
bool DisplayChangeWatch::listenToKey() {
    return RegNotifyChangeKeyValue(videoKey_, FALSE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                   keyChanged_, TRUE) == ERROR_SUCCESS;
}

void DisplayChangeWatch::run(HANDLE ready) {
    MSG msg;
    // Makes the thread's message queue before anyone may post the WM_QUIT to it.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    threadId_ = GetCurrentThreadId();
    window_ = registerClass(procedure) ? CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName,
                                                         L"Pakto displays", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                                         GetModuleHandleW(nullptr), this)
                                       : nullptr;
    if (window_ && RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVideoKey, 0, KEY_NOTIFY, &videoKey_) == ERROR_SUCCESS) {
        keyChanged_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        listening_.store(keyChanged_ && listenToKey());
    }
    SetEvent(ready);
    if (listening_.load()) serve();
    listening_.store(false);
    if (window_) DestroyWindow(window_);
    if (keyChanged_) CloseHandle(keyChanged_);
    if (videoKey_) RegCloseKey(videoKey_);
}

// Sent messages, the broadcast among them, are delivered inside PeekMessage. A watch that can no
// longer hear the key stops: the desktop then reads the monitors at every look.
void DisplayChangeWatch::serve() {
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &keyChanged_, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            announcements_.fetch_add(1);
            if (!listenToKey()) return;
            continue;
        }
        if (woke != WAIT_OBJECT_0 + 1) return;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return;
            DispatchMessageW(&msg);
        }
    }
}

}  // namespace pakto
