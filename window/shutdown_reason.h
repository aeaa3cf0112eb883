#pragma once
// While a batch runs, Windows' shutdown and log-off screen names it beside the window ("正在发送
// 3/200"), so that a user who logs off sees that a batch is under way before choosing to end it.
// Elsewhere it does nothing.

#include <QString>
#include <cstdint>

namespace pakto {

// `nativeWindow` is the window's HWND on Windows.
void showShutdownReason(std::uintptr_t nativeWindow, const QString& reason);
void clearShutdownReason(std::uintptr_t nativeWindow);

}  // namespace pakto
