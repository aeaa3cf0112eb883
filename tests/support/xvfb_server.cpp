#include "xvfb_server.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>

#include "hang_limit.h"

namespace pakto::test {

namespace {

// Beyond the helpers' own 10 s (Xvfb) and 20 s (Xorg) for the server to report its display.
constexpr std::chrono::milliseconds kStartLimit = kHangLimit;
constexpr std::chrono::milliseconds kStopLimit = kHangLimit;

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments) {
    std::vector<std::string> argv{"bash", PAKTO_XVFB_HELPER};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    start(argv);
}

XvfbServer::XvfbServer(TwoMonitors) { start({"bash", PAKTO_XORG_TWO_MONITORS_HELPER}); }

void XvfbServer::start(const std::vector<std::string>& argv) {
    helper_ = std::make_unique<ChildProcess>(argv);
    const std::optional<std::string> display = helper_->readLine(kStartLimit);
    if (!display || display->empty() || (*display)[0] != ':')
        throw std::runtime_error("the X server did not start (" + argv.back() + ")");
    display_ = *display;
}

XvfbServer::~XvfbServer() {
    // The helper stops the server and waits for it before it ends itself.
    helper_->sendSignal(SIGTERM);
    helper_->wait(kStopLimit);
}

}  // namespace pakto::test
