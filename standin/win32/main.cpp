// The Win32 stand-in client, for the Windows tests and the Windows benchmark under Wine.
// Usage: pakto-win32-standin.exe TRANSCRIPT_PATH [WINDOW_CLASS]
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "chat_window.h"
#include "transcript.h"
#include "wide_text.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    pakto::standin::TranscriptWriter transcript(toUtf8(argv[1]));
    const std::wstring className = argc > 2 ? argv[2] : ChatWindow::kClassName;
    LocalFree(argv);
    if (!transcript.isOpen()) return 3;

    ChatWindow client(transcript);
    if (!client.create(instance, className.c_str())) return 4;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (client.takeMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
