#include "xvfb_server.h"

#include <signal.h>

#include <chrono>
#include <stdexcept>

#include "hang_limit.h"

namespace pakto::test {

namespace {

// Beyond the helper's own 10 s for the server to report its display.
constexpr std::chrono::milliseconds kStartLimit = kHangLimit;
constexpr std::chrono::milliseconds kStopLimit = kHangLimit;

}  // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& extraArguments) {
    std::vector<std::string> argv{"bash", PAKTO_XVFB_HELPER};
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    helper_ = std::make_unique<ChildProcess>(argv);
    const std::optional<std::string> display = helper_->readLine(kStartLimit);
    if (!display || display->empty() || (*display)[0] != ':')
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    display_ = *display;
}

XvfbServer::~XvfbServer() {
    // The helper stops the server and waits for it before it ends itself.
    helper_->sendSignal(SIGTERM);
    helper_->wait(kStopLimit);
}

}  // namespace pakto::test
