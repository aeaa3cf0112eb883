// The batch's naps on Windows end at what the waiter looks for, and only then: a stop the window asks
// for from its own thread, the user's Esc from another program, and any press or move of anyone
// else's, injected by another program too. The tool's own keys end no nap: the guard's checks were
// made right before each. With nothing happening a nap sleeps to its very end. Each nap runs on a
// thread of its own while the test's window takes its messages, as the batch's thread naps beside the
// tool's window.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "focused_window.h"
#include "hang_limit.h"
#include "linux_side.h"
#include "windows_desktop.h"

namespace {

using namespace std::chrono_literals;
using pakto::TimePoint;

// Naps toward a far deadline, as a wait does, until `done` says the awaited thing was seen; returns
// the moment the last nap ended.
TimePoint napUntilSeen(pakto::WindowsDesktop& desktop, const std::function<bool()>& done) {
    const TimePoint deadline = desktop.now() + pakto::test::kHangLimit;
    while (!done() && desktop.now() < deadline) desktop.napUntilInput(deadline);
    return desktop.now();
}

// A desktop whose naps wake: the first look at Esc hooks the input.
void startWatching(pakto::WindowsDesktop& desktop) {
    desktop.escapePressedSinceLastAsked();
    ASSERT_TRUE(desktop.napAbilities().wakeAtInput);
}

TEST(WindowsWokenNap, WakeNapFromAnotherThreadEndsTheNapAtOnce) {
    pakto::WindowsDesktop desktop;
    startWatching(desktop);
    std::atomic<bool> woken{false};
    TimePoint wokenAt{};
    std::thread stopper([&] {
        std::this_thread::sleep_for(300ms);
        wokenAt = desktop.now();
        woken.store(true);
        desktop.wakeNap();
    });
    const TimePoint ended = napUntilSeen(desktop, [&] { return woken.load(); });
    stopper.join();
    EXPECT_LT(ended - wokenAt, 1s) << "the nap slept on after wakeNap";
}

TEST(WindowsWokenNap, AWakeBeforeTheNapEndsTheNextOne) {
    pakto::WindowsDesktop desktop;
    startWatching(desktop);
    desktop.wakeNap();
    const TimePoint start = desktop.now();
    desktop.napUntilInput(start + pakto::test::kHangLimit);
    EXPECT_LT(desktop.now() - start, 1s);
}

TEST(WindowsWokenNap, AnEscTypedByAnotherProgramEndsTheNap) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    startWatching(desktop);
    bool seen = false;  // the waiter's
    std::atomic<bool> napping{true}, giveUp{false};
    std::thread waiter([&] {
        napUntilSeen(desktop, [&] {
            seen = seen || desktop.escapePressedSinceLastAsked();
            return seen || giveUp.load();
        });
        napping.store(false);
    });
    tapEscapeOnTheKeyboardAfter(200);
    const ULONGLONG until = GetTickCount64() + 10000;
    while (napping.load() && GetTickCount64() < until) window.pump(20);
    const bool endedInTime = !napping.load();
    giveUp.store(true);
    desktop.wakeNap();
    waiter.join();
    EXPECT_TRUE(endedInTime) << "no nap ended at the Esc within 10 s";
    EXPECT_TRUE(seen);
}

// Input injected by another program (here from another thread, past the tool's own SendInput): a
// pointer move and a key press each end the nap once a glide of the tool's own has ended at its next
// key (the glide takes the pointer's hook off until then), and a key press ends it between a glide's
// moves too.
TEST(WindowsWokenNap, InjectedInputEndsTheNap) {
    FocusedWindow window;
    const INPUT shift = [] {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = VK_SHIFT;
        return i;
    }();
    const struct {
        const char* what;
        bool glideEnded;
        INPUT input;
    } cases[] = {
        {"a pointer move after the glide", true,
         [] {
             INPUT i{};
             i.type = INPUT_MOUSE;
             i.mi.dx = 3;
             i.mi.dy = 2;
             i.mi.dwFlags = MOUSEEVENTF_MOVE;
             return i;
         }()},
        {"a key press after the glide", true, shift},
        {"a key press between the glide's moves", false, shift},
    };
    for (const auto& c : cases) {
        pakto::WindowsDesktop desktop;
        startWatching(desktop);
        desktop.movePointer({650, 460});
        if (c.glideEnded) {
            desktop.pressKey(pakto::Key::Shift);
            desktop.releaseKey(pakto::Key::Shift);
        }
        std::atomic<bool> sent{false};
        std::atomic<bool> napping{true};
        TimePoint sentAt{}, ended{};
        std::thread waiter([&] {
            ended = napUntilSeen(desktop, [&] { return sent.load(); });
            napping.store(false);
        });
        window.pump(200);
        sentAt = desktop.now();
        sent.store(true);
        INPUT input = c.input;
        ASSERT_EQ(SendInput(1, &input, sizeof(INPUT)), 1u);
        const ULONGLONG until = GetTickCount64() + 10000;
        while (napping.load() && GetTickCount64() < until) window.pump(10);
        if (napping.load()) desktop.wakeNap();
        waiter.join();
        EXPECT_LT(ended - sentAt, 1s) << c.what;
        if (c.input.type == INPUT_KEYBOARD) {
            INPUT up = c.input;
            up.ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(1, &up, sizeof(INPUT));
        }
        window.pump(100);
    }
}

// The tool's own key press and release pass the hooks, and the nap after them sleeps to its end.
TEST(WindowsWokenNap, TheToolsOwnKeysEndNoNap) {
    FocusedWindow window;
    pakto::WindowsDesktop desktop;
    startWatching(desktop);
    for (const bool down : {true, false}) {
        if (down)
            desktop.pressKey(pakto::Key::Shift);
        else
            desktop.releaseKey(pakto::Key::Shift);
        const TimePoint until = desktop.now() + 300ms;
        desktop.napUntilInput(until);
        EXPECT_GE(desktop.now(), until - 1ms) << (down ? "after the press" : "after the release");
        window.pump(20);
    }
}

// A wait naps to its very deadline, so a nap that nothing woke must not end before it, however the
// timer rounds its due time.
TEST(WindowsWokenNap, WithNothingHappeningANapSleepsToItsVeryEnd) {
    pakto::WindowsDesktop desktop;
    startWatching(desktop);
    ASSERT_TRUE(desktop.napAbilities().endOnTime);
    for (const pakto::Duration nap : {pakto::Duration(2ms), pakto::Duration(30ms), pakto::Duration(300ms)}) {
        const TimePoint until = desktop.now() + nap;
        desktop.napUntilInput(until);
        EXPECT_GE(desktop.now(), until) << nap.count() << " µs";
        EXPECT_LT(desktop.now(), until + 200ms) << nap.count() << " µs";
    }
}

}  // namespace
