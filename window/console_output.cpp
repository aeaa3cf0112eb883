#include "console_output.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

namespace pakto {

#ifdef _WIN32
namespace {

// Output redirected to a file or a pipe already has a handle: it is left alone.
bool hasHandle(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attachStandardOutputToParentConsole() {
    const bool out = hasHandle(STD_OUTPUT_HANDLE), errors = hasHandle(STD_ERROR_HANDLE);
    if (out && errors) return;
    // Started from Explorer there is no console to attach to, and the lines simply go nowhere.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    SetConsoleOutputCP(CP_UTF8);
    FILE* ignored = nullptr;
    if (!out) freopen_s(&ignored, "CONOUT$", "w", stdout);
    if (!errors) freopen_s(&ignored, "CONOUT$", "w", stderr);
}
#else
void attachStandardOutputToParentConsole() {}
#endif

}  // namespace pakto
