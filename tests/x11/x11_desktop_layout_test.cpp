// The desktops users have on X11: a left-handed pointer mapping, and monitors that change while the
// tool runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "x11_desktop.h"
#include "x11_test_fixture.h"

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace pakto::test {
namespace {

using X11LayoutTest = X11Test;

// Buttons 1 and 3 swapped for as long as it lives, as a desktop's "left-handed" switch does.
class LeftHandedMapping {
public:
    explicit LeftHandedMapping(Display* display) : display_(display) {
        count_ = XGetPointerMapping(display_, map_, sizeof map_);
        swap();
    }
    ~LeftHandedMapping() { swap(); }

private:
    void swap() {
        std::swap(map_[0], map_[2]);
        XSetPointerMapping(display_, map_, count_);
        XSync(display_, False);
    }
    Display* display_;
    unsigned char map_[256] = {};
    int count_ = 0;
};

TEST_F(X11LayoutTest, WithTheButtonsSwappedTheClickIsStillThePrimaryButton) {
    Display* own = XOpenDisplay(display().c_str());
    ASSERT_NE(own, nullptr);
    ProbeClient probe(display());
    X11Desktop desktop;
    {
        LeftHandedMapping leftHanded(own);
        desktop.movePointer({123, 45});
        desktop.pressLeftButton();
        desktop.releaseLeftButton();
        EXPECT_EQ(probe.nextLine(), "button press 1 123 45");
        EXPECT_EQ(probe.nextLine(), "button release 1 123 45");
    }
    XCloseDisplay(own);
}

// A monitor added through RandR, as a projector plugged in during a batch.
TEST_F(X11LayoutTest, AMonitorAddedWhileTheToolRunsIsSeenAtTheNextLook) {
    Display* own = XOpenDisplay(display().c_str());
    ASSERT_NE(own, nullptr);
    X11Desktop desktop;
    EXPECT_EQ(desktop.monitors(), (std::vector<Rect>{{0, 0, 1280, 800}}));

    XRRMonitorInfo* added = XRRAllocateMonitor(own, 0);
    added->name = XInternAtom(own, "PAKTO-TEST", False);
    added->x = 0;
    added->y = 0;
    added->width = 640;
    added->height = 400;
    XRRSetMonitor(own, DefaultRootWindow(own), added);
    XSync(own, False);

    const std::vector<Rect> after = desktop.monitors();
    XRRDeleteMonitor(own, DefaultRootWindow(own), added->name);
    XRRFreeMonitors(added);
    XCloseDisplay(own);
    EXPECT_NE(std::find(after.begin(), after.end(), Rect{0, 0, 640, 400}), after.end())
        << after.size() << " monitors after the change";
}

}  // namespace
}  // namespace pakto::test
