#pragma once
// The real tool started beside the stand-in, its window moved to the right half and made as wide,
// where a user snaps it.

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "child_process.h"
#include "e2e_fixture.h"
#include "tool_form.h"
#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {

class ToolTest : public E2eTest {
protected:
    // The tool's standard error goes to the file `errorsTo` when one is named.
    void startTool(const std::string& errorsTo = {}) {
        using namespace std::chrono_literals;
        tool_ = std::make_unique<ChildProcess>(std::vector<std::string>{PAKTO_TOOL_EXE},
                                               std::map<std::string, std::string>{}, errorsTo);
        window_ = waitForVisibleWindow("pakto");
        const int halfWidth = std::stoi(runTool({"xdotool", "getdisplaygeometry"})) / 2;
        // Snapped as a user snaps it: the right half's width, so the status bar shows its whole line.
        const int height = windowGeometry(window_).height;
        xdotool({"windowsize", std::to_string(window_), std::to_string(halfWidth), std::to_string(height)});
        xdotool({"windowmove", std::to_string(window_), std::to_string(halfWidth), "0"});
        for (int i = 0;
             i < 200 && (windowGeometry(window_).x != halfWidth || windowGeometry(window_).width != halfWidth); ++i)
            std::this_thread::sleep_for(10ms);
        origin_ = windowGeometry(window_);
        ASSERT_EQ(origin_.x, halfWidth);
        // With no window manager nobody hands the keyboard focus to a clicked window; a user's desktop
        // does that on the first click.
        xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    // The focus is followed from the window's start on, so one form serves the whole test.
    ToolForm& form() {
        if (!form_) form_ = std::make_unique<ToolForm>(window_);
        return *form_;
    }

    // Fills the form, ticks all four boxes and presses 「发送信息」; returns once the batch starts.
    void send(const std::string& contacts, const std::string& messages) {
        form().send(contacts, messages, kAllFourBoxes);
        tool_->readLine(kReplyLimit);  // the two diagnostic lines: the batch starts after them
        tool_->readLine(kReplyLimit);
    }

    // The transcript at the stop, checked to stay as it is: a key sent after the stop would add to it.
    std::vector<std::string> transcriptAfterQuietSecond() {
        const std::vector<std::string> atStop = describe(readTranscript(transcriptPath()));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_THAT(describe(readTranscript(transcriptPath())), ::testing::ElementsAreArray(atStop));
        return atStop;
    }

    // The keys a user presses on a box of the tool's: it takes the focus first, as a click on it would.
    void pressOnBox(const std::string& title, const std::vector<std::string>& keys) {
        const unsigned long box = waitForVisibleWindowTitled(title);
        xdotool({"windowfocus", "--sync", std::to_string(box)});
        std::vector<std::string> argv{"key"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        xdotool(argv);
    }

    std::unique_ptr<ChildProcess> tool_;
    unsigned long window_ = 0;
    WindowGeometry origin_;
    std::unique_ptr<ToolForm> form_;
};

}  // namespace pakto::test
