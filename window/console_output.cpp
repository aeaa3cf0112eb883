#include "console_output.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace pakto {

#ifdef _WIN32
void attachStandardOutputToParentConsole() {
    // Output redirected to a file or a pipe already has a handle: leave it alone.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
    // Started from Explorer there is no console to attach to, and the lines simply go nowhere.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    SetConsoleOutputCP(CP_UTF8);
    FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
}
#else
void attachStandardOutputToParentConsole() {}
#endif

}  // namespace pakto
