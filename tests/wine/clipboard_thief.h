#pragma once
// Another program's clipboard writer, on a thread with a window of its own: it listens for clipboard
// updates and replaces the text right after the N-th write by anyone else, as a clipboard sync or a
// password manager would, or writes whenever the test tells it to.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class ClipboardThief {
public:
    // `afterWrite` 0: only write().
    ClipboardThief(std::wstring text, int afterWrite = 0);
    ~ClipboardThief();
    ClipboardThief(const ClipboardThief&) = delete;
    ClipboardThief& operator=(const ClipboardThief&) = delete;

    // Writes the text now, from the thief's own thread, and returns once it is on the clipboard.
    void write();
    bool took() const { return took_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void run(HANDLE ready);
    void take();

    std::wstring text_;
    int writesLeft_;
    std::atomic<bool> took_{false};
    HWND window_ = nullptr;
    std::thread thread_;
};
