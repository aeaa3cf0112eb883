// The Win32 stand-in client, for the Windows tests and the Windows benchmark under Wine.
// Usage: pakto-win32-standin.exe TRANSCRIPT_PATH [WINDOW_CLASS [SECOND_TRANSCRIPT_PATH]]
// With a second transcript, the window hides after its first message sent and a second window of the
// client's own takes its place (a chat opened in a window of its own, as the real client does),
// writing its replies there.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "chat_window.h"
#include "transcript.h"
#include "wide_text.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 2) return 2;
    pakto::standin::TranscriptWriter transcript(toUtf8(argv[1]));
    const std::wstring className = argc > 2 && *argv[2] ? argv[2] : ChatWindow::kClassName;
    std::unique_ptr<pakto::standin::TranscriptWriter> secondTranscript;
    if (argc > 3) secondTranscript = std::make_unique<pakto::standin::TranscriptWriter>(toUtf8(argv[3]));
    LocalFree(argv);
    if (!transcript.isOpen() || (secondTranscript && !secondTranscript->isOpen())) return 3;

    ChatWindow client(transcript);
    if (!client.create(instance, className.c_str())) return 4;
    // Made hidden at the start, shown once the first message went out.
    std::unique_ptr<ChatWindow> second;
    if (secondTranscript) {
        second = std::make_unique<ChatWindow>(*secondTranscript);
        if (!second->create(instance, className.c_str(), false)) return 4;
    }
    bool secondShown = false;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (second && !secondShown && client.hasSent()) {
            // The second first: the activation then passes within the client, as it does when a
            // client opens a window of its own.
            second->bringForward();
            client.hide();
            secondShown = true;
        }
        if (client.takeMessage(msg) || (second && second->takeMessage(msg))) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
