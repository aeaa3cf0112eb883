#pragma once
// The real tool started beside the stand-in, its window moved to the right half, where a user snaps it.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "e2e_fixture.h"
#include "x_tools.h"

namespace pakto::test {

class ToolTest : public E2eTest {
protected:
    void startTool() {
        using namespace std::chrono_literals;
        tool_ = std::make_unique<ChildProcess>(std::vector<std::string>{PAKTO_TOOL_EXE});
        window_ = waitForVisibleWindow("pakto");
        const int halfWidth = std::stoi(runTool({"xdotool", "getdisplaygeometry"})) / 2;
        xdotool({"windowmove", std::to_string(window_), std::to_string(halfWidth), "0"});
        for (int i = 0; i < 200 && windowGeometry(window_).x != halfWidth; ++i) std::this_thread::sleep_for(10ms);
        origin_ = windowGeometry(window_);
        ASSERT_EQ(origin_.x, halfWidth);
        // With no window manager nobody hands the keyboard focus to a clicked window; a user's desktop
        // does that on the first click.
        xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    std::unique_ptr<ChildProcess> tool_;
    unsigned long window_ = 0;
    WindowGeometry origin_;
};

}  // namespace pakto::test
