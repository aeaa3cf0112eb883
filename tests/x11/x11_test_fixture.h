#pragma once
// What the X11 backend's tests share: an Xvfb of their own for the whole suite, DISPLAY pointing at
// it, and the probe client (another process) whose log shows what the backend's input did.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "child_process.h"
#include "hang_limit.h"
#include "xvfb_server.h"

namespace pakto::test {

constexpr std::chrono::milliseconds kProbeLimit = kHangLimit;

class ProbeClient {
public:
    explicit ProbeClient(const std::string& display);
    pid_t pid() const { return process_.pid(); }
    unsigned long mainWindow() const { return main_; }
    unsigned long secondWindow() const { return second_; }
    unsigned long childWindow() const { return child_; }
    // The next logged line, or "(nothing)" when none came in time.
    std::string nextLine();

private:
    ChildProcess process_;
    unsigned long main_ = 0, second_ = 0, child_ = 0;
};

class X11Test : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static const std::string& display() { return server_->display(); }
    static std::map<std::string, std::string> environment() { return {{"DISPLAY", display()}}; }

private:
    static std::unique_ptr<XvfbServer> server_;
};

}  // namespace pakto::test
