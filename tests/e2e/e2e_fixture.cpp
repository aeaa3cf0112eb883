#include "e2e_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "x_tools.h"

namespace pakto::test {

std::string artefactPath(const std::string& name) {
    std::filesystem::create_directories(PAKTO_E2E_ARTEFACTS);
    return std::string(PAKTO_E2E_ARTEFACTS) + "/" + name;
}

std::string E2eTest::testArtefact(const std::string& what) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterized test's names hold slashes; the artefact is one file of the folder all the same.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + what;
    std::replace(name.begin(), name.end(), '/', '-');
    return artefactPath(name);
}

void E2eTest::SetUp() {
    server_ = makeServer();
    setenv("DISPLAY", server_->display().c_str(), 1);
    // The backend refuses a Wayland session; a test run from one still types into its own Xvfb.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");

    transcript_ = testArtefact("transcript.jsonl");
    // A transcript left by an earlier run would pass the existence check below and feed old
    // replies to the waits.
    std::remove(transcript_.c_str());
    std::vector<std::string> argv{PAKTO_STANDIN_EXE, "--transcript", transcript_};
    for (const std::string& option : standinOptions()) argv.push_back(option);
    standin_ = std::make_unique<ChildProcess>(argv);
    standinWindow_ = waitForVisibleWindow("pakto-standin");
    ASSERT_TRUE(std::filesystem::exists(transcript_));
}

void E2eTest::TearDown() {
    standin_.reset();
    server_.reset();
}

}  // namespace pakto::test
