#pragma once
// Runs the stand-in client next to the test executable and waits for its window, so a test can drive
// it through the real desktop and then read back what it received.

#include <windows.h>

#include <string>
#include <vector>

class StandInProcess {
public:
    // Starts the client writing to `transcript`, its window of class `windowClass` when one is given;
    // throws std::runtime_error when it does not come up.
    explicit StandInProcess(const std::wstring& transcript, const std::wstring& windowClass = L"");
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

// A unique path in the temporary folder, and the lines of a file at it (UTF-8, without line ends).
std::wstring temporaryPath(const wchar_t* prefix);
std::vector<std::string> readLines(const std::wstring& path);
