#include "windows_display_watch.h"

#include "windows_window_class.h"

namespace pakto {

namespace {

constexpr const wchar_t* kClassName = L"PaktoDisplayWatch";
constexpr const wchar_t* kVideoKey = L"HARDWARE\\DEVICEMAP\\VIDEO";

}  // namespace

DisplayChangeWatch::DisplayChangeWatch() : quit_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (quit_) thread_ = std::thread(&DisplayChangeWatch::run, this);
}

DisplayChangeWatch::~DisplayChangeWatch() {
    if (thread_.joinable()) {
        SetEvent(quit_);
        thread_.join();
    }
    if (quit_) CloseHandle(quit_);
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
    return RegNotifyChangeKeyValue(videoKey_, FALSE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, keyChanged_,
                                   TRUE) == ERROR_SUCCESS;
}

void DisplayChangeWatch::run() {
    window_ = registerWindowClass(kClassName, procedure)
                  ? CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"Pakto displays", WS_POPUP, 0, 0,
                                    0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), this)
                  : nullptr;
    if (window_ && RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVideoKey, 0, KEY_NOTIFY, &videoKey_) == ERROR_SUCCESS) {
        keyChanged_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        listening_.store(keyChanged_ && listenToKey());
    }
    if (listening_.load()) serve();
    listening_.store(false);
    if (window_) DestroyWindow(window_);
    if (keyChanged_) CloseHandle(keyChanged_);
    if (videoKey_) RegCloseKey(videoKey_);
}

// Sent messages, the broadcast among them, are delivered inside PeekMessage; the wait hears only of
// messages that came after the last look at the queue, so the queue is emptied before each. A watch
// that can no longer hear the key stops: the desktop then reads the monitors at every look.
void DisplayChangeWatch::serve() {
    const HANDLE handles[] = {quit_, keyChanged_};
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        const DWORD woke = MsgWaitForMultipleObjects(2, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + 1) {
            announcements_.fetch_add(1);
            if (!listenToKey()) return;
        } else if (woke != WAIT_OBJECT_0 + 2) {
            return;
        }
    }
}

}  // namespace pakto
