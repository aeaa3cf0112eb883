/*
 * Runs a message-only window on its own thread to put a fixed text on the clipboard. Clipboard
 * notifications and the private message both end in take(), which therefore runs on that thread
 * alone. The constructor returns only after the window is listening.
 */
#include "clipboard_thief.h"

#include <cstring>

#include "test_window_class.h"

namespace {

constexpr UINT kWriteNow = WM_APP + 1;
const wchar_t* const kClassName = L"PaktoTestClipboardThief";

}  // namespace

ClipboardThief::ClipboardThief(std::wstring text, int afterWrite) : text_(std::move(text)), writesLeft_(afterWrite) {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread(&ClipboardThief::run, this, ready);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

ClipboardThief::~ClipboardThief() {
    // DefWindowProcW answers WM_CLOSE by destroying the window; WM_DESTROY then posts the quit
    // that ends run()'s loop, so join() can return.
    PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
}

void ClipboardThief::write() { SendMessageW(window_, kWriteNow, 0, 0); }

LRESULT CALLBACK ClipboardThief::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ClipboardThief*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_CLIPBOARDUPDATE:
            // With writesLeft_ at 2, the first foreign update leaves 1 and the second reaches 0
            // and takes; at 0 the count stays put.
            if (self->writesLeft_ > 0 && GetClipboardOwner() != window && --self->writesLeft_ == 0) self->take();
            return 0;
        case kWriteNow: self->take(); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

void ClipboardThief::run(HANDLE ready) {
    registerTestWindowClass(kClassName, windowProc);
    window_ =
        CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Must precede the listener, because the update handler dereferences this pointer.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    AddClipboardFormatListener(window_);
    SetEvent(ready);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

void ClipboardThief::take() {
    if (!OpenClipboard(window_)) return;
    // Makes window_ the clipboard owner, which windowProc checks to skip its own writes.
    EmptyClipboard();
    const std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text_.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    took_ = true;
}
