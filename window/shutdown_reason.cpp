#include "shutdown_reason.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pakto {

namespace {

#ifdef _WIN32

void giveReason(std::uintptr_t nativeWindow, const QString& reason) {
    ShutdownBlockReasonCreate(reinterpret_cast<HWND>(nativeWindow), reinterpret_cast<LPCWSTR>(reason.utf16()));
}

void withdrawReason(std::uintptr_t nativeWindow) { ShutdownBlockReasonDestroy(reinterpret_cast<HWND>(nativeWindow)); }

#else

void giveReason(std::uintptr_t, const QString&) {}
void withdrawReason(std::uintptr_t) {}

#endif

}  // namespace

void ShutdownReason::show(std::uintptr_t nativeWindow, const QString& reason) {
    if (nativeWindow == window_ && reason == shown_) return;
    giveReason(nativeWindow, reason);
    window_ = nativeWindow;
    shown_ = reason;
}

void ShutdownReason::clear(std::uintptr_t nativeWindow) {
    withdrawReason(nativeWindow);
    window_ = 0;
    shown_.clear();
}

}  // namespace pakto
