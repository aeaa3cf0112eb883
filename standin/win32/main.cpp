// The Win32 stand-in client, for the Windows tests and the Windows benchmark under Wine.
// Usage: pakto-win32-standin.exe [--slow-open MS] [--busy-after-send MS] [--search-delay MS]
//                                TRANSCRIPT_PATH [WINDOW_CLASS [SECOND_TRANSCRIPT_PATH]]
// With a second transcript, the window hides after its first message sent and a second window of the
// client's own takes its place (a chat opened in a window of its own, as the real client does),
// writing its replies there. --slow-open keeps the client busy that long each time it opens a chat,
// --busy-after-send after each message it sends; --search-delay makes the search a list of hits that
// shows that long after its text changed (chat_client.h).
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
#include "transcript.h"
#include "utf16.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return 2;
    std::vector<std::wstring> positional;
    std::optional<std::chrono::milliseconds> slowOpen, busyAfterSend, searchDelay;
    const std::pair<const wchar_t*, std::optional<std::chrono::milliseconds>*> options[] = {
        {L"--slow-open", &slowOpen}, {L"--busy-after-send", &busyAfterSend}, {L"--search-delay", &searchDelay}};
    for (int i = 1; i < argc; ++i) {
        const auto option = std::find_if(std::begin(options), std::end(options),
                                         [&](const auto& o) { return std::wstring(argv[i]) == o.first; });
        if (option != std::end(options) && i + 1 < argc) {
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
