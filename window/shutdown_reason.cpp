#include "shutdown_reason.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace pakto {

#ifdef _WIN32

void showShutdownReason(std::uintptr_t nativeWindow, const QString& reason) {
    ShutdownBlockReasonCreate(reinterpret_cast<HWND>(nativeWindow), reinterpret_cast<LPCWSTR>(reason.utf16()));
}

void clearShutdownReason(std::uintptr_t nativeWindow) {
    ShutdownBlockReasonDestroy(reinterpret_cast<HWND>(nativeWindow));
}

#else

void showShutdownReason(std::uintptr_t, const QString&) {}
void clearShutdownReason(std::uintptr_t) {}

#endif

}  // namespace pakto
