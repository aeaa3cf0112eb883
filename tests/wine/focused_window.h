#pragma once
// A window of the test that holds the focus, and a way to let its messages through.

#include <windows.h>

#include "windows_desktop.h"

// A focused window of the test: Wine hears the X server's keys only while one of its windows has
// the X focus. With no window manager the X focus follows the pointer, so the pointer rests on it.
class FocusedWindow {
public:
    FocusedWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"esc", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
        SetFocus(window_);
        SetCursorPos(650, 450);
        pump();
    }
    ~FocusedWindow() { DestroyWindow(window_); }
    // Lets the window's messages through while the hook's thread counts.
    void pump(DWORD forMs = 100) {
        const ULONGLONG until = GetTickCount64() + forMs;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(5);
        } while (GetTickCount64() < until);
    }
    // Lets the messages through for `forMs`, or until the window gets `message` of `key` (the hook has
    // heard that key's event by then), whichever comes first; how many of these it got.
    int pumpUntilKey(UINT message, WPARAM key, DWORD forMs = 5000, bool untilFirst = true) {
        const ULONGLONG until = GetTickCount64() + forMs;
        int got = 0;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.hwnd == window_ && msg.message == message && msg.wParam == key) ++got;
                DispatchMessageW(&msg);
            }
            if (untilFirst && got > 0) return got;
            Sleep(5);
        } while (GetTickCount64() < until);
        return got;
    }
    // Whether the desktop reports Esc within a few seconds (xdotool's start included).
    bool escapeSeenBy(pakto::WindowsDesktop& desktop) {
        const ULONGLONG until = GetTickCount64() + 5000;
        while (GetTickCount64() < until) {
            pump(20);
            if (desktop.escapePressedSinceLastAsked()) return true;
        }
        return false;
    }

private:
    HWND window_;
};
