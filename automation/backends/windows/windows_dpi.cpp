#include "windows_dpi.h"

#include <windows.h>

namespace pakto {

namespace {

// Looked up at run time: the call exists from Windows 10 (1703) on, and linking it directly would keep
// the tool from starting on older systems.
using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);

bool declareWithContext() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return false;
    auto setContext = reinterpret_cast<SetContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    return setContext && setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

}  // namespace

void declarePerMonitorDpiAwareness() {
    static const bool declared = [] {
        // Windows before 10 (1703) knows only system-wide awareness; failure of either call leaves
        // the process unaware, which is still correct at 100 % scaling, so it is not an error. An
        // already declared awareness (from the manifest) also makes the calls fail, harmlessly.
        if (!declareWithContext()) SetProcessDPIAware();
        return true;
    }();
    (void)declared;
}

}  // namespace pakto
