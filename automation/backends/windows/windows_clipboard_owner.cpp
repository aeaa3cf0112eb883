#include "windows_clipboard_owner.h"

#include "windows_failure.h"

namespace pakto {

ClipboardOwnerWindow::ClipboardOwnerWindow() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready) throwWindowsFailure("无法准备剪贴板");
    thread_ = std::thread(&ClipboardOwnerWindow::run, this, ready);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (window_) return;
    thread_.join();
    throwWindowsFailure("无法创建本工具的剪贴板窗口");
}

ClipboardOwnerWindow::~ClipboardOwnerWindow() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void ClipboardOwnerWindow::run(HANDLE ready) {
    // The predefined class needs no registration; its default handling of the clipboard messages is
    // all an owner of text rendered at once has to give.
    HWND window = CreateWindowExW(0, L"STATIC", L"Pakto clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    MSG msg;
    // Makes the thread's message queue before anyone may post the WM_QUIT to it.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    threadId_ = GetCurrentThreadId();
    window_ = window;
    SetEvent(ready);
    if (!window) return;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // The text stays on the clipboard with no owner, as the last paste of a batch should.
    DestroyWindow(window);
}

}  // namespace pakto
