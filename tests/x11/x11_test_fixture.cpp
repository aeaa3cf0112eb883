#include "x11_test_fixture.h"

#include <cstdlib>
#include <sstream>

namespace pakto::test {

std::unique_ptr<XvfbServer> X11Test::server_;

void X11Test::SetUpTestSuite() { server_ = std::make_unique<XvfbServer>(); }

void X11Test::TearDownTestSuite() { server_.reset(); }

void X11Test::SetUp() {
    setenv("DISPLAY", display().c_str(), 1);
    // A developer's own Wayland session must not make the backend refuse the test's X server.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
}

ProbeClient::ProbeClient(const std::string& display) : process_({PAKTO_PROBE_WINDOW}, {{"DISPLAY", display}}) {
    std::istringstream ready(nextLine());
    std::string word;
    ready >> word >> main_ >> second_ >> child_;
    if (word != "ready" || !child_) throw std::runtime_error("the probe window did not come up");
}

std::string ProbeClient::nextLine() { return process_.readLine(kProbeLimit).value_or("(nothing)"); }

}  // namespace pakto::test
