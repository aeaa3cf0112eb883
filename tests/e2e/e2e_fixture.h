#pragma once
// What every end-to-end test starts from: an Xvfb of its own with no window manager, DISPLAY set to
// it for this process and everything it starts, and the stand-in client on the left half writing its
// transcript into the artefacts folder, where it stays for a look after a failure.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "hang_limit.h"
#include "xvfb_server.h"

namespace pakto::test {

constexpr std::chrono::milliseconds kReplyLimit = kHangLimit;

// Where the tests leave transcripts and screenshots: <build>/tests/e2e/artefacts.
std::string artefactPath(const std::string& name);

class E2eTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the stand-in is started with besides its transcript.
    virtual std::vector<std::string> standinOptions() const { return {}; }

    const std::string& transcriptPath() const { return transcript_; }
    unsigned long standinWindow() const { return standinWindow_; }
    // `<test name>-<what>`, in the artefacts folder.
    std::string testArtefact(const std::string& what) const;
    // The X server the test runs on: an Xvfb of one monitor unless a test needs another desktop.
    virtual std::unique_ptr<XvfbServer> makeServer() const { return std::make_unique<XvfbServer>(); }

private:
    std::unique_ptr<XvfbServer> server_;
    std::unique_ptr<ChildProcess> standin_;
    std::string transcript_;
    unsigned long standinWindow_ = 0;
};

}  // namespace pakto::test
