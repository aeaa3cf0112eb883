#include "windows_clipboard_owner.h"

#include <utility>

#include "windows_clipboard.h"
#include "windows_failure.h"
#include "windows_window_class.h"

namespace pakto {

namespace {

constexpr const wchar_t* kClassName = L"PaktoClipboardOwner";

}  // namespace

ClipboardOwnerWindow::ClipboardOwnerWindow() {
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready) throwWindowsFailure(WindowsReason::ClipboardNotPrepared, "CreateEventW failed");
    thread_ = std::thread(&ClipboardOwnerWindow::run, this, ready);
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (window_) return;
    thread_.join();
    throwWindowsFailure(WindowsReason::ClipboardWindowNotCreated, "the clipboard owner window was not created");
}

ClipboardOwnerWindow::~ClipboardOwnerWindow() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void ClipboardOwnerWindow::willOffer(ClipboardOffer offer) {
    std::lock_guard<std::mutex> lock(mutex_);
    offer_ = std::move(offer);
    renderedAt_.reset();
    sequenceAfterRender_ = 0;
}

std::optional<std::chrono::steady_clock::time_point> ClipboardOwnerWindow::renderedAt() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return renderedAt_;
}

// The program that asked waits inside GetClipboardData until this returns.
void ClipboardOwnerWindow::render(UINT format) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!renderFormat(offer_, format)) return;
    renderedAt_ = now;
    sequenceAfterRender_ = GetClipboardSequenceNumber();
}

DWORD ClipboardOwnerWindow::sequenceAfterRender() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sequenceAfterRender_;
}

// The tool is going: what it offered goes onto the clipboard itself, unless another program owns it by
// now.
void ClipboardOwnerWindow::renderAll() {
    if (!OpenClipboard(window_)) return;
    if (GetClipboardOwner() == window_) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const OfferedFormat& offered : offer_) renderFormat(offer_, offered.format);
    }
    CloseClipboard();
}

LRESULT CALLBACK ClipboardOwnerWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ClipboardOwnerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_RENDERFORMAT) {
        self->render(static_cast<UINT>(w));
        return 0;
    }
    if (self && message == WM_RENDERALLFORMATS) {
        self->renderAll();
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

void ClipboardOwnerWindow::run(HANDLE ready) {
    HWND window = registerWindowClass(kClassName, procedure)
                      ? CreateWindowExW(0, kClassName, L"Pakto clipboard", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), this)
                      : nullptr;
    MSG msg;
    // Makes the thread's message queue before anyone may post the WM_QUIT to it.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    threadId_ = GetCurrentThreadId();
    window_ = window;
    SetEvent(ready);
    if (!window) return;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // Destroying the owner of an offer not yet rendered sends WM_RENDERALLFORMATS first: it stays on the
    // clipboard with no owner, as the last paste of a batch should.
    DestroyWindow(window);
}

}  // namespace pakto
