// A platform failure at any step, and a desktop that cannot take input at all: the batch ends right
// there, with nothing after it and nothing left held down.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "automation_error.h"
#include "choreography.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

// The run without a failure is the yardstick: its length sets how many failing runs follow, and
// its order is their expected prefix. Returned by value, so the events outlive the local desktop.
std::vector<RecordedEvent> recordGoodBatch() {
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    QStringList log;
    runBatch(recording.automation, kBatch, log);
    return desktop.events();
}

// `rfind` with position 0 is a starts-with test; "button up" needs its own check because it does
// not begin with "up ".
bool isRelease(const std::string& what) { return what.rfind("up ", 0) == 0 || what == "button up"; }

TEST(Stop, PlatformFailureAtEveryStepKeepsThePrefixAndReleasesEverything) {
    const auto good = recordGoodBatch();
    for (size_t failAt = 0; failAt < good.size(); ++failAt) {
        test::RecordingContext recording;
        RecordingDesktop& desktop = recording.desktop;
        size_t seen = 0;
        desktop.beforeEvent = [&](const std::string&) {
            if (seen++ == failAt) throw AutomationError::platform(PlatformReason::ConnectionLost, "X");
        };
        QStringList log;
        const auto stop = stopOf(recording.automation, kBatch, log);
        ASSERT_TRUE(stop) << "step " << failAt;

        const auto& got = desktop.events();
        ASSERT_GE(got.size(), failAt);
        for (size_t i = 0; i < failAt; ++i) ASSERT_EQ(got[i].what, good[i].what) << failAt;
        for (size_t i = failAt; i < got.size(); ++i)
            EXPECT_TRUE(isRelease(got[i].what)) << "after a failure only releases: " << got[i].what;
        EXPECT_TRUE(desktop.held().empty()) << "step " << failAt;
        const bool firstContactDone = failAt >= good.size() / 2;
        EXPECT_EQ(log.size(), firstContactDone ? 1 : 0) << "step " << failAt;
        EXPECT_EQ(stop->kind(), FailureKind::Platform) << "step " << failAt;
        EXPECT_EQ(stop->where().served, log.size()) << "step " << failAt;
        EXPECT_EQ(stop->where().interrupted, firstContactDone ? u("B") : u("A")) << "step " << failAt;
    }
}

TEST(Stop, ADesktopThatCannotTakeInputStopsBeforeAnyContact) {
    test::RecordingContext recording;
    recording.desktop.failReadiness(AutomationError::platform(PlatformReason::NoXtest, "no XTEST"));
    QStringList log;
    const auto stop = stopOf(recording.automation, kBatch, log);
    ASSERT_TRUE(stop) << "batch ran through";
    EXPECT_EQ(stop->kind(), FailureKind::NotReady);
    EXPECT_EQ(stop->where().served, 0);
    EXPECT_EQ(stop->where().interrupted, std::nullopt);
    EXPECT_TRUE(recording.desktop.events().empty());
}

}  // namespace
}  // namespace pakto::test
