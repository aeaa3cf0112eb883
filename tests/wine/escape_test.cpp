// The user's Esc on Windows: a real key tap, typed on the X server Wine runs on (Wine passes it on as
// a keyboard's own, not as injected input), seen however quick it was and whoever else polls Esc, and
// the tool's own injected keys never mistaken for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "focused_window.h"
#include "linux_side.h"
#include "windows_desktop.h"
#include "windows_escape_hook.h"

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
        EXPECT_EQ(pakto::EscapeHook::isUsersEscapeDown(c.message, key), c.counts) << c.message << " " << c.flags;
    }
}

}  // namespace
