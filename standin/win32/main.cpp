// The Win32 stand-in client, for the Windows tests and the Windows benchmark under Wine.
// Usage: pakto-win32-standin.exe [--slow-open MS] [--busy-after-send MS] [--search-delay MS]
//                                [--dialog-after-open NAME[:MS]]
//                                TRANSCRIPT_PATH [WINDOW_CLASS [SECOND_TRANSCRIPT_PATH]]
// With a second transcript, the window hides after its first message sent and a second window of the
// client's own takes its place (a chat opened in a window of its own, as the real client does),
// writing its replies there. --slow-open keeps the client busy that long each time it opens a chat,
// --busy-after-send after each message it sends; --search-delay makes the search a list of hits that
// shows that long after its text changed (chat_client.h). --dialog-after-open shows a dialog of the
// client's own that takes the keyboard focus MS milliseconds (100 by default) after the chat NAME
// first opened (client_dialog.h).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chat_window.h"
#include "client_dialog.h"
#include "transcript.h"
#include "utf16.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 2;
    std::vector<std::wstring> positional;
    std::optional<std::chrono::milliseconds> slowOpen, busyAfterSend, searchDelay;
    std::optional<std::wstring> dialogCue;
    const std::pair<const wchar_t*, std::optional<std::chrono::milliseconds>*> options[] = {
        {L"--slow-open", &slowOpen}, {L"--busy-after-send", &busyAfterSend}, {L"--search-delay", &searchDelay}};
    for (int i = 1; i < argc; ++i) {
        const auto option = std::find_if(std::begin(options), std::end(options),
                                         [&](const auto& o) { return std::wstring(argv[i]) == o.first; });
        if (std::wstring(argv[i]) == L"--dialog-after-open" && i + 1 < argc) {
            dialogCue = argv[++i];
        } else if (option != std::end(options) && i + 1 < argc) {
            *option->second = std::chrono::milliseconds(std::wcstoul(argv[++i], nullptr, 10));
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    // The same settings for every window of the client.
    auto configure = [&](ChatWindow& window) {
        pakto::standin::ChatClient& client = window.client();
        if (slowOpen) client.setSlowOpen(*slowOpen);
        if (busyAfterSend) client.setBusyAfterSend(*busyAfterSend);
        if (searchDelay) client.setSearchDelay(*searchDelay);
    };
    LocalFree(argv);
    if (positional.empty()) return 2;
    // A path that is not valid UTF-16 names no file the transcript could be written to.
    const std::optional<std::string> transcriptPath = pakto::utf16ToUtf8(positional[0]);
    if (!transcriptPath) return 3;
    pakto::standin::TranscriptWriter transcript(*transcriptPath);
    const std::wstring className =
        positional.size() > 1 && !positional[1].empty() ? positional[1] : ChatWindow::kClassName;
    std::unique_ptr<pakto::standin::TranscriptWriter> secondTranscript;
    if (positional.size() > 2) {
        const std::optional<std::string> secondPath = pakto::utf16ToUtf8(positional[2]);
        if (!secondPath) return 3;
        secondTranscript = std::make_unique<pakto::standin::TranscriptWriter>(*secondPath);
    }
    if (!transcript.isOpen() || (secondTranscript && !secondTranscript->isOpen())) return 3;

    ChatWindow client(transcript);
    configure(client);
    if (!client.create(instance, className.c_str())) return 4;
    // Made hidden at the start, shown once the first message went out.
    std::unique_ptr<ChatWindow> second;
    if (secondTranscript) {
        second = std::make_unique<ChatWindow>(*secondTranscript);
        configure(*second);
        if (!second->create(instance, className.c_str(), false)) return 4;
    }
    bool secondShown = false;
    std::unique_ptr<ClientDialog> dialog;
    if (dialogCue) {
        // "NAME[:MS]": the milliseconds after the last colon, where they are a number.
        std::wstring name = *dialogCue;
        std::chrono::milliseconds after{100};
        const std::size_t colon = name.rfind(L':');
        if (colon != std::wstring::npos && colon + 1 < name.size() &&
            name.find_first_not_of(L"0123456789", colon + 1) == std::wstring::npos) {
            after = std::chrono::milliseconds(std::wcstoul(name.c_str() + colon + 1, nullptr, 10));
            name.erase(colon);
        }
        const std::optional<std::string> chat = pakto::utf16ToUtf8(name);
        if (!chat) return 3;
        dialog = std::make_unique<ClientDialog>(transcript, client.client().chats(), *chat, after);
        if (!dialog->create(instance, client.handle())) return 4;
    }

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (second && !secondShown && client.hasSent()) {
            // The second first: the activation then passes within the client, as it does when a
            // client opens a window of its own.
            second->bringForward();
            client.hide();
            secondShown = true;
        }
        if (dialog && dialog->takeMessage(msg)) continue;
        const bool taken = client.takeMessage(msg) || (second && second->takeMessage(msg));
        // A chat opens as the client takes its Enter.
        if (dialog) dialog->watchChats();
        if (taken) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
