// The user's Esc on Windows: a real key tap, typed on the X server Wine runs on (Wine passes it on as
// a keyboard's own, not as injected input), seen however quick it was and whoever else polls Esc, and
// the tool's own injected keys never mistaken for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "windows_desktop.h"
#include "windows_escape_hook.h"

namespace {

// Runs a program of the Linux side (Wine starts ELF programs itself) and waits for it to end.
void runOnLinux(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &info))
        << "could not start " << GetLastError();
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

// Esc held for 20 ms, as a quick tap is.
void tapEscapeOnTheKeyboard() { runOnLinux(L"Z:\\usr\\bin\\xdotool keydown Escape sleep 0.02 keyup Escape"); }

void injectEscapeTap() {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = VK_ESCAPE;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

// A focused window of this test: Wine hears the X server's keys only while one of its windows has
// the focus, as Windows hears the keyboard only on the desktop the user sees.
class FocusedWindow {
public:
    FocusedWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"esc", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
        SetFocus(window_);
        pump();
    }
    ~FocusedWindow() { DestroyWindow(window_); }
    // Lets the window's messages through while the hook's thread counts.
    void pump(DWORD forMs = 100) {
        const ULONGLONG until = GetTickCount64() + forMs;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(5);
        } while (GetTickCount64() < until);
    }

private:
    HWND window_;
};

// Another program taking the key state's "pressed since" bit all the time.
class EscapePoller {
public:
    EscapePoller() {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = PAKTO_ESCAPE_POLLER_EXE;
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
            ADD_FAILURE() << "could not start the poller: " << GetLastError();
        Sleep(300);  // polling by now
    }
    ~EscapePoller() {
        TerminateProcess(info_.hProcess, 0);
        WaitForSingleObject(info_.hProcess, 5000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }

private:
    PROCESS_INFORMATION info_{};
};

TEST(WindowsEscape, AQuickTapIsSeenOnceAndOnlyFromTheFirstLookOn) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    tapEscapeOnTheKeyboard();
    window.pump();
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "the first look starts the watch";
    tapEscapeOnTheKeyboard();
    window.pump();
    EXPECT_TRUE(desktop.escapePressedSinceLastAsked());
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "one tap, seen once";
}

TEST(WindowsEscape, ATwentyMillisecondTapIsSeenWhileAnotherProgramPollsTheKeyState) {
    FocusedWindow window;
    EscapePoller poller;
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked());
    for (int tap = 0; tap < 5; ++tap) {
        tapEscapeOnTheKeyboard();
        window.pump();
        EXPECT_TRUE(desktop.escapePressedSinceLastAsked()) << "tap " << tap;
    }
}

TEST(WindowsEscape, InjectedEscNeverCounts) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked());
    injectEscapeTap();
    window.pump();
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "the tool's own keys are injected too";
}

TEST(WindowsEscape, TheHookCountsOnlyAKeyboardsEscDown) {
    const struct {
        WPARAM message;
        DWORD vk;
        DWORD flags;
        bool counts;
    } cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, 0, true},
        {WM_SYSKEYDOWN, VK_ESCAPE, 0, true},  // with Alt held
        {WM_KEYUP, VK_ESCAPE, LLKHF_UP, false},
        {WM_KEYDOWN, VK_ESCAPE, LLKHF_INJECTED, false},
        {WM_KEYDOWN, VK_ESCAPE, LLKHF_INJECTED | LLKHF_LOWER_IL_INJECTED, false},
        {WM_KEYDOWN, 'F', 0, false},
    };
    for (const auto& c : cases) {
        KBDLLHOOKSTRUCT key{};
        key.vkCode = c.vk;
        key.flags = c.flags;
        EXPECT_EQ(pakto::EscapeHook::isUsersEscapeDown(c.message, key), c.counts) << c.message << " " << c.flags;
    }
}

}  // namespace
