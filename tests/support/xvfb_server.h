#pragma once
// A virtual X server of the test's own, started through xvfb.sh, the one way every test and script
// starts one: Xvfb picks a free display number itself and reports it once it accepts clients, so
// tests running side by side never share or collide on a display.

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"

namespace pakto::test {

class XvfbServer {
public:
    // Starts Xvfb with one 1280x800 screen; `extraArguments` go on its command line (e.g.
    // {"-extension", "XTEST"} to leave an extension out). Throws std::runtime_error when it does not
    // come up within a few seconds.
    explicit XvfbServer(const std::vector<std::string>& extraArguments = {});

    // Instead of Xvfb, Xorg with the dummy driver and two monitors (xorg-two-monitors.sh): 1280x800
    // primary and 1024x600 to its right, joined by Xinerama. Needs root.
    struct TwoMonitors {};
    explicit XvfbServer(TwoMonitors);
    ~XvfbServer();  // stops the server
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

private:
    void start(const std::vector<std::string>& argv);

    std::unique_ptr<ChildProcess> helper_;
    std::string display_;
};

}  // namespace pakto::test
