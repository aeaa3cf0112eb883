// The user's Esc on Windows: a real key tap, typed on the X server Wine runs on (Wine passes it on as
// a keyboard's own, not as injected input), seen however quick it was and whoever else polls Esc, and
// the tool's own injected keys never mistaken for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "focused_window.h"
#include "linux_side.h"
#include "windows_desktop.h"
#include "windows_input_hooks.h"
#include "windows_own_input.h"

namespace {

void tapEscapeOnTheKeyboard() { tapEscapeOnTheKeyboardAfter(0); }

void injectEscapeTap() {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = VK_ESCAPE;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

TEST(WindowsEscape, AQuickTapIsSeenOnceAndOnlyFromTheFirstLookOn) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "the first look starts the watch";
    tapEscapeOnTheKeyboard();
    EXPECT_TRUE(window.escapeSeenBy(desktop));
    window.pump(500);
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "one tap, seen once";
}

TEST(WindowsEscape, ATwentyMillisecondTapIsSeenWhileAnotherProgramPollsTheKeyState) {
    FocusedWindow window;
    EscapePoller poller;
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked());
    for (int tap = 0; tap < 5; ++tap) {
        tapEscapeOnTheKeyboard();
        EXPECT_TRUE(window.escapeSeenBy(desktop)) << "tap " << tap;
        window.pump(300);  // the tap is over before the next begins
    }
}

// The batch's start is the tick count of the click on Send, the clock of the hook's own times; the
// watch is told of it only once the tap has been heard, as when the window's thread came late to that
// click. A tap after the start is kept, one before it forgotten. The steps are a few milliseconds
// apart, so that no two share a tick.
TEST(WindowsEscape, ATapCountsFromTheStartByItsOwnTimeHoweverLateTheWatchIsTold) {
    for (const bool tapBeforeStart : {false, true}) {
        FocusedWindow window;
        pakto::WindowsDesktop desktop;
        desktop.escapePressedSinceLastAsked();
        if (tapBeforeStart) {
            tapEscapeOnTheKeyboard();
            ASSERT_GT(window.pumpUntilKey(WM_KEYUP, VK_ESCAPE), 0) << "the tap never came";
            Sleep(20);
        }
        const DWORD start = GetTickCount();
        Sleep(20);
        if (!tapBeforeStart) {
            tapEscapeOnTheKeyboard();
            ASSERT_GT(window.pumpUntilKey(WM_KEYUP, VK_ESCAPE), 0) << "the tap never came";
        }
        desktop.forgetEscapeBefore(start);
        EXPECT_EQ(desktop.escapePressedSinceLastAsked(), !tapBeforeStart) << "tapped before: " << tapBeforeStart;
        EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "seen once";
    }
}

// An Esc held down since before the start repeats its press while it is held; no repetition is a new
// press, so the batch does not stop.
TEST(WindowsEscape, AnEscHeldSinceBeforeTheStartDoesNotCount) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    desktop.escapePressedSinceLastAsked();
    startOnLinux(L"Z:\\usr\\bin\\xdotool keydown Escape");
    ASSERT_GT(window.pumpUntilKey(WM_KEYDOWN, VK_ESCAPE), 0) << "the press never came";
    Sleep(20);
    desktop.forgetEscapeBefore(GetTickCount());
    // The X server repeats a held key after 660 ms, 25 times a second.
    const int repeated = window.pumpUntilKey(WM_KEYDOWN, VK_ESCAPE, 1500, false);
    startOnLinux(L"Z:\\usr\\bin\\xdotool keyup Escape");
    ASSERT_GT(window.pumpUntilKey(WM_KEYUP, VK_ESCAPE), 0) << "the release never came";
    EXPECT_GT(repeated, 0) << "the held key did not repeat";
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked());
}

TEST(WindowsEscape, InjectedEscNeverCounts) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked());
    injectEscapeTap();
    window.pump(500);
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
        EXPECT_EQ(pakto::InputHooks::isUsersEscapeDown(c.message, key), c.counts) << c.message << " " << c.flags;
    }
}

// Only the one event of the tool's own in flight passes its hooks unheard: the same key going the
// other way, another key, a key typed on a keyboard or one injected while nothing of the tool's is in
// flight is the user's (or another program's) and wakes the nap.
TEST(WindowsOwnInput, OnlyTheToolsOwnEventInFlightIsItsOwn) {
    INPUT ctrlDown{};
    ctrlDown.type = INPUT_KEYBOARD;
    ctrlDown.ki.wVk = VK_CONTROL;
    ctrlDown.ki.wScan = 0x1d;
    INPUT ctrlUp = ctrlDown;
    ctrlUp.ki.dwFlags = KEYEVENTF_KEYUP;
    const struct {
        const char* what;
        const INPUT* inFlight;
        WPARAM message;
        DWORD scan;
        DWORD flags;
        bool own;
    } cases[] = {
        {"its own Ctrl going down", &ctrlDown, WM_KEYDOWN, 0x1d, LLKHF_INJECTED, true},
        {"its own Ctrl with the user's Alt held", &ctrlDown, WM_SYSKEYDOWN, 0x1d, LLKHF_INJECTED, true},
        {"its own Ctrl going up", &ctrlUp, WM_KEYUP, 0x1d, LLKHF_INJECTED | LLKHF_UP, true},
        {"a Ctrl going up while its own goes down", &ctrlDown, WM_KEYUP, 0x1d, LLKHF_INJECTED | LLKHF_UP, false},
        {"another program's Shift", &ctrlDown, WM_KEYDOWN, 0x2a, LLKHF_INJECTED, false},
        {"a Ctrl typed on the keyboard", &ctrlDown, WM_KEYDOWN, 0x1d, 0, false},
        {"an injected Ctrl with nothing in flight", nullptr, WM_KEYDOWN, 0x1d, LLKHF_INJECTED, false},
    };
    for (const auto& c : cases) {
        pakto::OwnInput own;
        if (c.inFlight) own.sending(*c.inFlight);
        KBDLLHOOKSTRUCT key{};
        key.vkCode = VK_LCONTROL;
        key.scanCode = c.scan;
        key.flags = c.flags;
        EXPECT_EQ(own.isOwnKey(c.message, key), c.own) << c.what;
    }

    INPUT move{};
    move.type = INPUT_MOUSE;
    MSLLHOOKSTRUCT injected{};
    injected.flags = LLMHF_INJECTED;
    MSLLHOOKSTRUCT fromTheMouse{};
    pakto::OwnInput own;
    EXPECT_FALSE(own.isOwnPointerEvent(WM_MOUSEMOVE, injected)) << "nothing in flight";
    own.sending(move);
    EXPECT_TRUE(own.isOwnPointerEvent(WM_MOUSEMOVE, injected)) << "its own move";
    EXPECT_FALSE(own.isOwnPointerEvent(WM_MOUSEMOVE, fromTheMouse)) << "the mouse's move";
    own.sending(ctrlDown);
    EXPECT_FALSE(own.isOwnPointerEvent(WM_MOUSEMOVE, injected)) << "a move while its own key is in flight";
    own.sent();
    EXPECT_FALSE(own.isOwnPointerEvent(WM_MOUSEMOVE, injected)) << "a move after its own went through";
}

}  // namespace
