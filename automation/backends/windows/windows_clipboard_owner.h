#pragma once
// The window the tool opens the clipboard with, so that the clipboard's owner is the tool and not
// nobody: only then can GetClipboardOwner tell whether another program wrote the clipboard since.
// What is offered (a text, a file) goes by delayed rendering, and this window renders each format when
// a program first asks for it: that moment is the read of the paste, which a busy client makes only when it handles the
// Ctrl+V. Another program that empties the clipboard or asks for the text sends the owner a message and waits for the
// answer; the batch thread sleeps through its waits, so the window lives on a thread of its own that answers at once. A
// message-only window: never shown, never in the way.

#include <windows.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "windows_clipboard.h"

namespace pakto {

class ClipboardOwnerWindow {
public:
    // Starts the window's thread and returns once the window exists; throws AutomationError if it
    // could not be made.
    ClipboardOwnerWindow();
    // Renders what was not yet asked for (WM_RENDERALLFORMATS), so that the last paste of a batch is
    // still there after the tool has gone.
    ~ClipboardOwnerWindow();
    ClipboardOwnerWindow(const ClipboardOwnerWindow&) = delete;
    ClipboardOwnerWindow& operator=(const ClipboardOwnerWindow&) = delete;

    HWND window() const { return window_; }

    // What to render from now on; called before it is offered, so no request finds the old one.
    void willOffer(ClipboardOffer offer);
    // When a format of the last offer was last rendered, on the steady clock: the first read of that
    // format. Windows keeps each format once rendered and serves every later read of it itself.
    std::optional<std::chrono::steady_clock::time_point> renderedAt() const;
    // GetClipboardSequenceNumber after the last rendering, 0 before: where rendering moves the number
    // on, the clipboard still holds the tool's offer at this number.
    DWORD sequenceAfterRender() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void run(HANDLE ready);
    void render(UINT format);
    void renderAll();

    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    ClipboardOffer offer_;
    std::optional<std::chrono::steady_clock::time_point> renderedAt_;
    DWORD sequenceAfterRender_ = 0;
};

}  // namespace pakto
