// The Win32 stand-in client, for the Windows tests and the Windows benchmark under Wine.
// Usage: pakto-win32-standin.exe [--slow-open MS] TRANSCRIPT_PATH [WINDOW_CLASS]
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

#include "chat_window.h"
#include "transcript.h"
#include "wide_text.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 2;
    std::vector<std::wstring> positional;
    DWORD slowOpenMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--slow-open" && i + 1 < argc) {
            slowOpenMs = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    LocalFree(argv);
    if (positional.empty()) return 2;
    pakto::standin::TranscriptWriter transcript(toUtf8(positional[0]));
    const std::wstring className = positional.size() > 1 ? positional[1] : ChatWindow::kClassName;
    if (!transcript.isOpen()) return 3;

    ChatWindow client(transcript);
    client.setSlowOpen(slowOpenMs);
    if (!client.create(instance, className.c_str())) return 4;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (client.takeMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
