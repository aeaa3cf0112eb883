#pragma once
// The window the tool opens the clipboard with, so that the clipboard's owner is the tool and not
// nobody: only then can GetClipboardOwner tell whether another program wrote the clipboard since.
// Another program that empties the clipboard sends its owner WM_DESTROYCLIPBOARD and waits for the
// answer; the batch thread sleeps through its waits, so the window lives on a thread of its own that
// answers at once. A message-only window: never shown, never in the way.

#include <windows.h>

#include <thread>

namespace pakto {

class ClipboardOwnerWindow {
public:
    // Starts the window's thread and returns once the window exists; throws AutomationError if it
    // could not be made.
    ClipboardOwnerWindow();
    ~ClipboardOwnerWindow();
    ClipboardOwnerWindow(const ClipboardOwnerWindow&) = delete;
    ClipboardOwnerWindow& operator=(const ClipboardOwnerWindow&) = delete;

    HWND window() const { return window_; }

private:
    void run(HANDLE ready);

    HWND window_ = nullptr;
    DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace pakto
