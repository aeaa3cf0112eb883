#pragma once
// Runs the stand-in client next to the test executable and waits for its window, so a test can drive
// it through the real desktop and then read back what it received.

#include <windows.h>

#include "transcript.h"

#include <string>
#include <vector>

class StandInProcess {
public:
    // Starts the client writing to `transcript`, its window of class `windowClass` when one is given;
    // throws std::runtime_error when it does not come up. With `secondTranscript`, the client shows a
    // second window of its own in place of the first once its first message went out. `options` go
    // before the rest, as "--dialog-after-open", "NAME".
    explicit StandInProcess(const std::wstring& transcript, const std::wstring& windowClass = L"",
                            const std::wstring& secondTranscript = L"", const std::vector<std::wstring>& options = {});
    ~StandInProcess();
    StandInProcess(const StandInProcess&) = delete;
    StandInProcess& operator=(const StandInProcess&) = delete;

    DWORD pid() const { return info_.dwProcessId; }
    // What the real client does when its window is closed: it hides to the tray and keeps running.
    void hideWindow() const { ShowWindow(window_, SW_HIDE); }

private:
    HWND waitForWindow();

    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
};

// A unique path in the temporary folder.
std::wstring temporaryPath(const wchar_t* prefix);
// The stand-in's transcript at `path` so far, through the transcript's one parser.
std::vector<pakto::standin::TranscriptEntry> readTranscript(const std::wstring& path);
