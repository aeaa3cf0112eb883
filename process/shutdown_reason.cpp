#include "shutdown_reason.h"

namespace pakto {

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
