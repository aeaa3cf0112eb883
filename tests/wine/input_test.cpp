// Synthesized input as a window of this process receives it.
#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "automation_context.h"
#include "hang_limit.h"
#include "linux_side.h"
#include "windows_desktop.h"
#include "windows_input.h"
#include "windows_monitors.h"

namespace {

TEST(WindowsPointer, EndsExactlyOnThePixelAsked) {
    pakto::WindowsDesktop desktop;
    const pakto::Rect screen = desktop.monitors().front();
    ASSERT_GT(screen.width, 0);
    const std::vector<pakto::Point> points = {{16, 16},
                                              {1, 1},
                                              {0, 0},
                                              {333, 777 % screen.height},
                                              {screen.width - 1, screen.height - 1},
                                              {screen.width / 2, screen.height / 3},
                                              {17, 15}};
    for (pakto::Point p : points) {
        desktop.movePointer(p);
        POINT now;
        ASSERT_TRUE(GetCursorPos(&now));
        EXPECT_EQ(now.x, p.x);
        EXPECT_EQ(now.y, p.y);
        EXPECT_EQ(desktop.pointerPosition(), p);
    }
}

// Where the injected pointer moves went, as a low-level hook on a thread of its own sees them.
class InjectedMoves {
public:
    InjectedMoves() {
        instance_ = this;
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready] { run(ready); });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~InjectedMoves() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        instance_ = nullptr;
    }
    bool hooked() const { return hooked_; }
    std::vector<pakto::Point> seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return moves_;
    }

private:
    void run(HANDLE ready) {
        threadId_ = GetCurrentThreadId();
        HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, procedure, GetModuleHandleW(nullptr), 0);
        hooked_ = hook != nullptr;
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for the WM_QUIT
        SetEvent(ready);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        if (hook) UnhookWindowsHookEx(hook);
    }
    static LRESULT CALLBACK procedure(int code, WPARAM message, LPARAM data) {
        const auto& event = *reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
        if (code == HC_ACTION && message == WM_MOUSEMOVE && (event.flags & LLMHF_INJECTED)) {
            std::lock_guard<std::mutex> lock(instance_->mutex_);
            instance_->moves_.push_back({event.pt.x, event.pt.y});
        }
        return CallNextHookEx(nullptr, code, message, data);
    }

    static inline InjectedMoves* instance_ = nullptr;
    std::thread thread_;
    DWORD threadId_ = 0;
    bool hooked_ = false;
    std::mutex mutex_;
    std::vector<pakto::Point> moves_;
};

// A move aimed with monitors read before their layout changed lands elsewhere. It is made again as a
// move of the pointer, aimed as the system lays the monitors out now, rather than set outright.
TEST(WindowsPointer, AMoveAimedWithAnOutdatedLayoutIsMadeAgainAsTheLayoutIsNow) {
    const pakto::Rect screen = pakto::windowsVirtualScreen();
    const pakto::Rect outdated{screen.x, screen.y, screen.width / 2, screen.height / 2};
    const pakto::Point to{screen.x + screen.width / 3, screen.y + screen.height / 3};
    EXPECT_FALSE(pakto::sendPointerMove({screen.x + 5, screen.y + 5}, screen))
        << "aimed again with the layout as it is";
    InjectedMoves moves;
    ASSERT_TRUE(moves.hooked());

    EXPECT_TRUE(pakto::sendPointerMove(to, outdated)) << "not told as aimed again";

    POINT now;
    ASSERT_TRUE(GetCursorPos(&now));
    EXPECT_EQ((pakto::Point{now.x, now.y}), to);
    const std::vector<pakto::Point> seen = moves.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), to);
    EXPECT_FALSE(seen.front() == to);
}

// A focused top-level window of this test, and the key messages it is sent.
class KeyTarget {
public:
    KeyTarget() {
        window_ = CreateWindowExW(0, L"STATIC", L"keys", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
        SetFocus(window_);
        drain();
    }
    ~KeyTarget() { DestroyWindow(window_); }
    bool focused() const { return GetForegroundWindow() == window_ && GetFocus() == window_; }

    struct Event {
        bool down;
        WPARAM vk;
        UINT scan;
        bool operator==(const Event& o) const { return down == o.down && vk == o.vk && scan == o.scan; }
    };

    std::vector<Event> take(std::size_t count) {
        std::vector<Event> events;
        const ULONGLONG deadline = GetTickCount64() + pakto::test::kHangLimit.count();
        while (events.size() < count && GetTickCount64() < deadline) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
                    events.push_back(
                        {msg.message == WM_KEYDOWN, msg.wParam, static_cast<UINT>((msg.lParam >> 16) & 0xFF)});
                DispatchMessageW(&msg);
            }
            Sleep(5);
        }
        return events;
    }

private:
    void drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    HWND window_;
};

// The tool's own application is the one that owns its windows, as their description names it.
TEST(WindowsDesktop, KnowsItsOwnProcess) {
    KeyTarget target;
    ASSERT_TRUE(target.focused());
    pakto::WindowsDesktop desktop;
    const pakto::WindowDescription own = desktop.describeWindow(desktop.activeWindow());
    ASSERT_EQ(own.title, "keys");
    EXPECT_NE(own.application, 0u);
    EXPECT_EQ(desktop.ownApplication(), own.application);
    EXPECT_NO_THROW(desktop.checkInputAndClipboard());
}

UINT scanOf(WPARAM vk) { return MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC); }

TEST(WindowsKeys, ArriveAsVirtualKeysWithScanCodes) {
    KeyTarget target;
    ASSERT_TRUE(target.focused());
    pakto::WindowsDesktop desktop;
    const pakto::Key keys[] = {pakto::Key::Control, pakto::Key::F, pakto::Key::V, pakto::Key::Enter};
    const WPARAM vks[] = {VK_CONTROL, 'F', 'V', VK_RETURN};
    std::vector<KeyTarget::Event> expected;
    for (std::size_t i = 0; i < 4; ++i) {
        desktop.pressKey(keys[i]);
        desktop.releaseKey(keys[i]);
        expected.push_back({true, vks[i], scanOf(vks[i])});
        expected.push_back({false, vks[i], scanOf(vks[i])});
    }
    for (const auto& e : expected) ASSERT_NE(e.scan, 0u) << e.vk;
    EXPECT_EQ(target.take(expected.size()), expected);
}

// The batch looks for Esc right before each press; a tap that comes after that look and before the
// press is seen by the keyboard's hook first, and the press then reaches no window. Its release does,
// and the tap is still there for the next look.
TEST(WindowsKeys, APressAfterATapOfEscNotYetLookedAtReachesNoWindow) {
    KeyTarget target;
    ASSERT_TRUE(target.focused());
    SetCursorPos(650, 450);  // with no window manager the X focus, and so the X keyboard, follows the pointer
    pakto::WindowsDesktop desktop;
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "the first look starts the watch";
    tapEscapeOnTheKeyboardAfter(0);
    // The window hears the tap only once the hook has let it through.
    const std::vector<KeyTarget::Event> tap{{true, VK_ESCAPE, scanOf(VK_ESCAPE)},
                                            {false, VK_ESCAPE, scanOf(VK_ESCAPE)}};
    ASSERT_EQ(target.take(2), tap);

    desktop.pressKey(pakto::Key::V);
    desktop.releaseKey(pakto::Key::V);
    EXPECT_EQ(target.take(1), (std::vector<KeyTarget::Event>{{false, 'V', scanOf('V')}}));
    EXPECT_TRUE(desktop.escapePressedSinceLastAsked());

    desktop.pressKey(pakto::Key::V);
    desktop.releaseKey(pakto::Key::V);
    EXPECT_EQ(target.take(2), (std::vector<KeyTarget::Event>{{true, 'V', scanOf('V')}, {false, 'V', scanOf('V')}}))
        << "once looked at, the tap holds back nothing";
}

TEST(WindowsKeys, StillHeldAreReleasedWhenTheAutomationGoes) {
    pakto::WindowsDesktop desktop;
    {
        pakto::AutomationContext automation(desktop);
        automation.held().press(pakto::Key::Control);
        automation.held().pressButton();
        ASSERT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    }
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
}

// A modifier the user holds, injected here as a keyboard would send it, and the tool's own Control.
TEST(WindowsKeys, ModifiersDownAreReadFromTheKeyState) {
    pakto::WindowsDesktop desktop;
    EXPECT_EQ(desktop.modifiersDown(), 0u);
    const std::pair<WORD, pakto::ModifierSet> keys[] = {
        {VK_LSHIFT, pakto::modifier::kShift}, {VK_RMENU, pakto::modifier::kAlt}, {VK_LWIN, pakto::modifier::kSuper}};
    for (const auto& [vk, bit] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
        EXPECT_EQ(desktop.modifiersDown(), bit) << vk;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
    }
    desktop.pressKey(pakto::Key::Control);
    EXPECT_EQ(desktop.modifiersDown(), pakto::modifier::kControl);
    desktop.releaseKey(pakto::Key::Control);
    EXPECT_EQ(desktop.modifiersDown(), 0u);
}

// The tool's own Shift goes out as the Shift key and is down in the key state, as the user's would be:
// the guard tells the two apart by what the tool holds, not by what the system reports.
TEST(WindowsKeys, TheToolsOwnShiftArrivesAsShiftAndIsDown) {
    KeyTarget target;
    ASSERT_TRUE(target.focused());
    pakto::WindowsDesktop desktop;
    desktop.pressKey(pakto::Key::Shift);
    EXPECT_EQ(desktop.modifiersDown(), pakto::modifier::kShift);
    desktop.releaseKey(pakto::Key::Shift);
    EXPECT_EQ(desktop.modifiersDown(), 0u);
    EXPECT_EQ(target.take(2),
              (std::vector<KeyTarget::Event>{{true, VK_SHIFT, scanOf(VK_SHIFT)}, {false, VK_SHIFT, scanOf(VK_SHIFT)}}));
}

}  // namespace
