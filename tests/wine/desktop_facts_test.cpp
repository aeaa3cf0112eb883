// What the Windows desktop tells the safety checks and the boxes: where the monitors are, which
// button is the primary one, whether the window at a point runs with more rights, and why SendInput
// refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "windows_desktop.h"
#include "windows_input.h"
#include "windows_input_refusal.h"

namespace {

TEST(WindowsMonitors, EveryMonitorIsNamedThePrimaryFirstAtTheOrigin) {
    pakto::WindowsDesktop desktop;
    const std::vector<pakto::Rect> monitors = desktop.monitors();
    ASSERT_EQ(monitors.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
    EXPECT_EQ(monitors.front(), (pakto::Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

TEST(WindowsPointer, ThePrimaryButtonIsTheRightOneWhenTheButtonsAreSwapped) {
    EXPECT_EQ(pakto::primaryButtonFlags(true, false), static_cast<DWORD>(MOUSEEVENTF_LEFTDOWN));
    EXPECT_EQ(pakto::primaryButtonFlags(false, false), static_cast<DWORD>(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(pakto::primaryButtonFlags(true, true), static_cast<DWORD>(MOUSEEVENTF_RIGHTDOWN));
    EXPECT_EQ(pakto::primaryButtonFlags(false, true), static_cast<DWORD>(MOUSEEVENTF_RIGHTUP));
}

// A window of this program, which runs at the same level as itself.
TEST(WindowsIntegrity, NoWindowOrOneOfTheSameLevelHasNoMoreRights) {
    HWND window = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"level", WS_POPUP | WS_VISIBLE, 200, 200, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.windowAtIsMorePrivileged({250, 250}));
    EXPECT_FALSE(desktop.windowAtIsMorePrivileged({16, 16}));
    DestroyWindow(window);
}

TEST(WindowsInputRefusal, ALockedOrSecureDesktopAndAnyOtherRefusalAreToldApart) {
    EXPECT_EQ(pakto::inputRefusal(false, ERROR_ACCESS_DENIED).kind(), pakto::FailureKind::SecureDesktop);
    EXPECT_EQ(pakto::inputRefusal(false, 0).kind(), pakto::FailureKind::SecureDesktop);
    const pakto::AutomationError other = pakto::inputRefusal(true, ERROR_ACCESS_DENIED);
    EXPECT_EQ(other.kind(), pakto::FailureKind::InputRefused);
    EXPECT_NE(std::string(other.what()).find("Windows 错误代码 5"), std::string::npos) << other.what();
    EXPECT_TRUE(pakto::inputDesktopIsOurs()) << "the test's own desktop takes input";
}

}  // namespace
