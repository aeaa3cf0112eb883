// The .deb as a Linux user gets it: installed by apt, the installed programs started once from the
// places the package put them, on an Xvfb of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "child_process.h"
#include "e2e_fixture.h"
#include "x_tools.h"
#include "xvfb_server.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class InstalledPackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<XvfbServer>();
        setenv("DISPLAY", server_->display().c_str(), 1);
    }
    std::string installed(const std::string& relative) const {
        return std::string(PAKTO_INSTALLED_PREFIX) + "/" + relative;
    }

    std::unique_ptr<XvfbServer> server_;
};

TEST_F(InstalledPackageTest, InstalledToolOpensItsWindowAndClosesWithZero) {
    for (const char* file : {"bin/pakto", "bin/pakto-standin", "libexec/pakto/pakto-guardian",
                             "share/applications/pakto.desktop", "share/icons/hicolor/256x256/apps/pakto.png"})
        EXPECT_TRUE(fs::exists(installed(file))) << file;

    ChildProcess tool({installed("bin/pakto")});
    const unsigned long window = waitForVisibleWindowTitled("Pakto主界面");
    saveScreenshot(artefactPath("installed-package-window.png"));
    closeWindow(window);
    EXPECT_EQ(tool.wait(kReplyLimit), 0);
}

TEST_F(InstalledPackageTest, InstalledStandinOpensItsWindow) {
    ChildProcess standin({installed("bin/pakto-standin")});
    EXPECT_NE(waitForVisibleWindowTitled("Pakto 演练用客户端"), 0ul);
}

}  // namespace
}  // namespace pakto::test
