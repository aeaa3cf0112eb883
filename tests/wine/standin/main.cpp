// The stand-in client for the Windows tests. Usage: pakto_wine_standin.exe TRANSCRIPT_PATH
#include <windows.h>
#include <shellapi.h>

#include "chat_window.h"
#include "transcript.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    Transcript transcript(argv[1]);
    LocalFree(argv);
    if (!transcript.isOpen()) return 3;

    ChatWindow client(transcript);
    if (!client.create(instance)) return 4;

    MSG msg;
    // The comparison with 0 also ends the loop on GetMessageW's error result, -1, which a plain
    // truth test would take for a message.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Skipping TranslateMessage keeps a taken key from also arriving as a WM_CHAR.
        if (client.takeShortcut(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
