#include <windows.h>

#include "shutdown_reason.h"

namespace pakto {

void ShutdownReason::giveReason(std::uintptr_t nativeWindow, const QString& reason) {
    ShutdownBlockReasonCreate(reinterpret_cast<HWND>(nativeWindow), reinterpret_cast<LPCWSTR>(reason.utf16()));
}

void ShutdownReason::withdrawReason(std::uintptr_t nativeWindow) {
    ShutdownBlockReasonDestroy(reinterpret_cast<HWND>(nativeWindow));
}

}  // namespace pakto
