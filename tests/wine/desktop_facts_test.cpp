// What the Windows desktop tells the safety checks and the boxes: where the monitors are, which
// button is the primary one, whether the window at a point runs with more rights, and why SendInput
// refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "test_window_class.h"
#include "windows_desktop.h"
#include "windows_display_watch.h"
#include "windows_input.h"
#include "windows_input_refusal.h"
#include "windows_monitors.h"

namespace {

TEST(WindowsMonitors, EveryMonitorIsNamedThePrimaryFirstAtTheOrigin) {
    pakto::WindowsDesktop desktop;
    const std::vector<pakto::Rect> monitors = desktop.monitors();
    ASSERT_EQ(monitors.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
    EXPECT_EQ(monitors.front(), (pakto::Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
}

// The four metrics are read here one by one, as the system names them; the desktop reads the same area
// at once.
TEST(WindowsMonitors, TheVirtualScreenIsTheAreaTheSystemMetricsName) {
    EXPECT_EQ(pakto::windowsVirtualScreen(),
              (pakto::Rect{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                           GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)}));
}

TEST(WindowsMonitors, ThePrimaryIsTheOneMonitorWithItsCornerAtTheOrigin) {
    using pakto::Rect;
    const struct {
        const char* layout;
        std::vector<Rect> monitors;
        std::optional<std::size_t> primary;
    } cases[] = {
        {"one monitor", {{0, 0, 1280, 800}}, 0},
        {"the primary enumerated second", {{1280, 0, 1024, 600}, {0, 0, 1280, 800}}, 1},
        {"a monitor to the left, at negative coordinates", {{-1024, 100, 1024, 600}, {0, 0, 1920, 1080}}, 1},
        {"a monitor above, touching the origin from outside", {{0, -600, 1024, 600}, {0, 0, 1280, 800}}, 1},
        {"none at the origin", {{10, 0, 1280, 800}}, std::nullopt},
        {"two at the origin (mirrored)", {{0, 0, 1280, 800}, {0, 0, 1024, 768}}, std::nullopt},
        {"no monitor", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pakto::primaryByLayout(c.monitors), c.primary) << c.layout;
}

// The announcements of a new layout, as each system makes them: Windows sends every top-level window
// WM_DISPLAYCHANGE; Wine writes the display devices anew under HARDWARE\DEVICEMAP\VIDEO.
unsigned announcementsOnceAbove(const pakto::DisplayChangeWatch& watch, unsigned count) {
    for (int tries = 0; tries < 5000 && watch.announcements().value_or(0) <= count; ++tries) Sleep(1);
    return watch.announcements().value_or(0);
}

TEST(WindowsDisplayWatch, ADisplayChangeBroadcastAndAWriteOfTheDisplayDevicesKeyAreEachAnnounced) {
    pakto::DisplayChangeWatch watch;
    for (int tries = 0; tries < 5000 && !watch.announcements(); ++tries) Sleep(1);
    const std::optional<unsigned> before = watch.announcements();
    ASSERT_TRUE(before) << "the watch does not listen";
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 800), SMTO_ABORTIFHUNG, 5000, &answer);
    const unsigned afterBroadcast = announcementsOnceAbove(watch, *before);
    EXPECT_GT(afterBroadcast, *before);

    HKEY video = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\VIDEO", 0, KEY_SET_VALUE, &video),
              ERROR_SUCCESS);
    const DWORD mark = 1;
    RegSetValueExW(video, L"PaktoTest", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mark), sizeof(mark));
    RegDeleteValueW(video, L"PaktoTest");
    RegCloseKey(video);
    EXPECT_GT(announcementsOnceAbove(watch, afterBroadcast), afterBroadcast);
}

// Kept between looks, the list is the one a fresh reading gives.
TEST(WindowsDisplayWatch, TheMonitorsKeptBetweenLooksAreTheOnesWindowsNames) {
    pakto::WindowsDesktop desktop;
    const std::vector<pakto::Rect> first = desktop.monitors();
    EXPECT_EQ(desktop.monitors(), first);
    EXPECT_EQ(desktop.monitors(), pakto::windowsMonitors());
}

TEST(WindowsPointer, ThePrimaryButtonIsTheRightOneWhenTheButtonsAreSwapped) {
    EXPECT_EQ(pakto::primaryButtonFlags(true, false), static_cast<DWORD>(MOUSEEVENTF_LEFTDOWN));
    EXPECT_EQ(pakto::primaryButtonFlags(false, false), static_cast<DWORD>(MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(pakto::primaryButtonFlags(true, true), static_cast<DWORD>(MOUSEEVENTF_RIGHTDOWN));
    EXPECT_EQ(pakto::primaryButtonFlags(false, true), static_cast<DWORD>(MOUSEEVENTF_RIGHTUP));
}

// A window under the pointer that notes which button message it got.
class ButtonTarget {
public:
    ButtonTarget() {
        registerTestWindowClass(L"pakto-button-target", procedure);
        window_ = CreateWindowExW(WS_EX_TOPMOST, L"pakto-button-target", L"buttons", WS_POPUP | WS_VISIBLE, 300, 300,
                                  200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
        pump();
    }
    ~ButtonTarget() { DestroyWindow(window_); }
    // The button message that came since the last call: WM_LBUTTONDOWN, WM_RBUTTONDOWN or 0.
    UINT take() {
        pump();
        return std::exchange(last_, 0u);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) last_ = message;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static void pump() {
        const ULONGLONG until = GetTickCount64() + 300;
        while (GetTickCount64() < until) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(5);
        }
    }
    static inline UINT last_ = 0;
    HWND window_;
};

// Wine reports the swap setting but delivers the buttons unswapped, so here the events as sent show
// through: with the setting on, the click is the physical right button, which Windows itself turns
// into the primary click.
TEST(WindowsPointer, WithTheButtonsSwappedTheDesktopSendsTheRightButton) {
    ButtonTarget target;
    pakto::WindowsDesktop desktop;
    desktop.movePointer({400, 400});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    EXPECT_EQ(target.take(), static_cast<UINT>(WM_LBUTTONDOWN));

    SwapMouseButton(TRUE);
    ASSERT_NE(GetSystemMetrics(SM_SWAPBUTTON), 0);
    desktop.pressLeftButton();
    SwapMouseButton(FALSE);  // the release still matches its press
    desktop.releaseLeftButton();
    EXPECT_EQ(target.take(), static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_GE(GetAsyncKeyState(VK_RBUTTON), 0) << "the right button was released too";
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
    // The window words the code (failure_message_test).
    EXPECT_EQ(std::get<pakto::InputRefused>(other.failure()).systemError, 5u) << other.what();
    EXPECT_TRUE(pakto::inputDesktopIsOurs()) << "the test's own desktop takes input";
}

}  // namespace
