#pragma once
// While a batch runs, Windows' shutdown and log-off screen names it beside the window ("正在发送
// 3/200"), so that a user who logs off sees that a batch is under way before choosing to end it.
// Elsewhere it does nothing.

#include <QString>
#include <cstdint>

namespace pakto {

class ShutdownReason {
public:
    // `nativeWindow` is the window's HWND on Windows. Each call reaches the system, so a reason is
    // handed over only when it differs from the one the window already gives.
    void show(std::uintptr_t nativeWindow, const QString& reason);
    void clear(std::uintptr_t nativeWindow);

private:
    // The system's calls, in shutdown_reason_windows.cpp (shutdown_reason_posix.cpp: none).
    static void giveReason(std::uintptr_t nativeWindow, const QString& reason);
    static void withdrawReason(std::uintptr_t nativeWindow);

    std::uintptr_t window_ = 0;
    QString shown_;
};

}  // namespace pakto
