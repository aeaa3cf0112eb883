// The guardian against a real X server, with its parent alive: when the tool's end of the pipe
// closes, it lets go of what the tool told it is held, and of nothing else: a key the tool let go of
// and the user then holds stays down. Read from the server's key state.

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "held_input_probe.h"
#include "automation_context.h"
#include "guardian_link.h"
#include "x11_desktop.h"
#include "x11_test_fixture.h"

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

void waitForEnd(long pid) {
    const auto limit = std::chrono::steady_clock::now() + kHangLimit;
    while (waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(10ms);
}

enum class Act { PressCtrl, PressV, ReleaseCtrl, ReleaseV, PressButton };

struct Case {
    const char* name;
    std::vector<Act> tool;  // what the tool does through its record, told to the guardian
    bool userHoldsCtrlAfter;
    const char* heldOnceTheGuardianEnded;  // with Control_L at key code 37 and V at 55 on Xvfb
};

void act(HeldInput& held, Act what) {
    switch (what) {
        case Act::PressCtrl: held.press(Key::Control); break;
        case Act::PressV: held.press(Key::V); break;
        case Act::ReleaseCtrl: held.release(Key::Control); break;
        case Act::ReleaseV: held.release(Key::V); break;
        case Act::PressButton: held.pressButton(); break;
    }
}

using GuardianTest = X11Test;

TEST_F(GuardianTest, LetsGoOfWhatTheToolHoldsAndOfNothingElse) {
    const Case cases[] = {
        {"a chord held", {Act::PressCtrl, Act::PressV}, false, ""},
        {"the button held", {Act::PressButton}, false, ""},
        {"a Ctrl let go, then held by the user", {Act::PressCtrl, Act::ReleaseCtrl}, true, "keycode 37"},
        {"a V let go, the Ctrl still held", {Act::PressCtrl, Act::PressV, Act::ReleaseV}, false, ""},
    };
    Display* display = XOpenDisplay(this->display().c_str());
    ASSERT_NE(display, nullptr);
    for (const Case& c : cases) {
        X11Desktop desktop;
        AutomationContext automation(desktop);
        long guardian = -1;
        {
            GuardianLink link(automation.held(), PAKTO_GUARDIAN_EXE);
            guardian = link.process();
            ASSERT_GT(guardian, 0) << c.name;
            for (Act what : c.tool) act(automation.held(), what);
            // A round trip on the tool's connection: the server handles two clients' requests in no set
            // order, and the tool lives on here, so its last press could otherwise come after the
            // guardian's release.
            desktop.pointerPosition();
            if (c.userHoldsCtrlAfter) XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), True, 0);
            XSync(display, False);
            // The tool's end closes here, with nothing changed since, as a killed tool's does.
            automation.held().watch(nullptr);
        }
        waitForEnd(guardian);
        EXPECT_EQ(heldKeysAndButtons(display), c.heldOnceTheGuardianEnded) << c.name;
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), False, 0);
        XSync(display, False);
    }
    XCloseDisplay(display);
}

// A guardian that stops reading (SIGSTOP) while the tool presses and lets go: the tool never waits for
// it, and once the tool let go of everything and the user holds Ctrl, the guardian, going on again as
// the tool ends, lets go of nothing, though every message it read has Ctrl held.
TEST_F(GuardianTest, AGuardianThatStoppedReadingNeverHoldsUpTheToolNorLetsGoOfTheUsersKeyLater) {
    Display* display = XOpenDisplay(this->display().c_str());
    ASSERT_NE(display, nullptr);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    X11Desktop desktop;
    AutomationContext automation(desktop);
    HeldInput& held = automation.held();
    long guardian = -1;
    {
        GuardianLink link(held, PAKTO_GUARDIAN_EXE);
        guardian = link.process();
        ASSERT_GT(guardian, 0);
        held.press(Key::Control);
        kill(static_cast<pid_t>(guardian), SIGSTOP);
        // Far more messages than the socket holds: each is a write of its own.
        for (int i = 0; i < 4000; ++i) {
            held.press(Key::V);
            held.release(Key::V);
        }
        held.release(Key::Control);
        desktop.pointerPosition();
        XTestFakeKeyEvent(display, control, True, 0);
        XSync(display, False);
        kill(static_cast<pid_t>(guardian), SIGCONT);
    }
    waitForEnd(guardian);
    EXPECT_EQ(heldKeysAndButtons(display), "keycode 37");
    XTestFakeKeyEvent(display, control, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace pakto::test
