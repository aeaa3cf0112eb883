// The focus guard's view: which application owns the active window, told by X client.

#include <string>

#include "x11_desktop.h"
#include "x11_test_fixture.h"
// Xlib's macros (None, Bool, Status) clash with GoogleTest's names: after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "x11_windows.h"

namespace pakto::test {
namespace {

// The test's own connection, standing in for a window manager and for the tool's own window.
class Controller {
public:
    Controller() : display_(XOpenDisplay(nullptr)) {}
    ~Controller() {
        XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False));
        XCloseDisplay(display_);
    }
    Display* display() const { return display_; }

    void focus(Window window) {
        XSetInputFocus(display_, window, RevertToNone, CurrentTime);
        XSync(display_, False);
    }
    Window ownWindow() {
        Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 400, 50, 50, 0, 0, 0);
        XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }
    void announceActive(Window window) {
        long value = static_cast<long>(window);
        XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&value), 1);
        XSync(display_, False);
    }

private:
    Display* display_;
};

enum class Focused { ProbeMain, ProbeSecond, ProbeChild, OwnWindow, NoWindow, PointerRootFocus, ManagedProbe };

struct FocusCase {
    const char* name;
    Focused focused;
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class ActiveApplication : public X11Test, public ::testing::WithParamInterface<FocusCase> {};

// The probe's main window carries _NET_WM_PID, its second window does not (the X server's own record
// of the client answers), and the focus on a child of the main window finds the pid on the parent.
// All three are one application; the tool's own window is another.
TEST_P(ActiveApplication, IsTheClientOwningTheFocusedWindow) {
    ProbeClient probe(display());
    Controller controller;
    X11Desktop desktop;
    ApplicationId probeId = applicationOfProcess(probe.pid());
    ApplicationId expected = probeId;
    switch (GetParam().focused) {
        case Focused::ProbeMain: controller.focus(probe.mainWindow()); break;
        case Focused::ProbeSecond: controller.focus(probe.secondWindow()); break;
        case Focused::ProbeChild: controller.focus(probe.childWindow()); break;
        case Focused::OwnWindow:
            controller.focus(controller.ownWindow());
            expected = desktop.ownApplication();
            break;
        case Focused::NoWindow:
            controller.focus(None);
            expected = 0;
            break;
        case Focused::PointerRootFocus:
            controller.focus(PointerRoot);
            expected = 0;
            break;
        case Focused::ManagedProbe:
            // A window manager's word wins over where the focus is.
            controller.focus(controller.ownWindow());
            controller.announceActive(probe.secondWindow());
            break;
    }
    EXPECT_EQ(desktop.activeApplication(), expected);
    EXPECT_NE(probeId, desktop.ownApplication());
}

INSTANTIATE_TEST_SUITE_P(
    X11Windows, ActiveApplication,
    ::testing::Values(FocusCase{"ProbeMainWindow", Focused::ProbeMain},
                      FocusCase{"ProbeSecondWindow", Focused::ProbeSecond},
                      FocusCase{"ChildOfProbeWindow", Focused::ProbeChild}, FocusCase{"OwnWindow", Focused::OwnWindow},
                      FocusCase{"NoFocus", Focused::NoWindow}, FocusCase{"PointerRoot", Focused::PointerRootFocus},
                      FocusCase{"WindowManagerNamesProbe", Focused::ManagedProbe}),
    [](const ::testing::TestParamInfo<FocusCase>& instance) { return std::string(instance.param.name); });

class KeyCheckApplication : public X11Test {};

// The readings before a key ask for the window active now together with the pid and the parent of the
// window active at the last look; as the focus moves on, every reading still names the window active
// now, whichever was active before, through one call or the other.
TEST_F(KeyCheckApplication, FollowsTheFocusFromOneReadingToTheNext) {
    ProbeClient probe(display());
    Controller controller;
    X11Desktop desktop;
    const Window own = controller.ownWindow();
    const ApplicationId probeId = applicationOfProcess(probe.pid());
    const struct {
        const char* name;
        Window focus;
        ApplicationId expected;
        bool together;  // through readKeyChecks, else activeApplication
    } steps[] = {
        {"the probe's main window", probe.mainWindow(), probeId, true},
        {"the same again", probe.mainWindow(), probeId, true},
        {"the tool's own window", own, desktop.ownApplication(), true},
        {"a child of the probe's main window", probe.childWindow(), probeId, true},
        {"the probe's second window, read alone", probe.secondWindow(), probeId, false},
        {"no window", None, 0, true},
        {"the tool's own window once more", own, desktop.ownApplication(), true},
        {"the probe's main window, read alone", probe.mainWindow(), probeId, false},
    };
    for (const auto& s : steps) {
        controller.focus(s.focus);
        const ApplicationId read =
            s.together ? desktop.readKeyChecks({true, false}).activeApplication : desktop.activeApplication();
        EXPECT_EQ(read, s.expected) << s.name;
    }
}

}  // namespace
}  // namespace pakto::test
