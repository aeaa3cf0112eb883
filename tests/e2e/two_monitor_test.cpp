// The fail-safe corners on a desktop of two monitors of different sizes (Xorg's dummy driver, a
// 1280x800 primary and a 1024x600 one to its right, Xinerama on), the batch in this process through
// the real X11 backend against the stand-in. The pointer is confined to the monitors as on a real
// desktop: each outer corner of either monitor stops a batch, the edge they share does not, and a
// batch whose pointer rests on the second monitor glides from there to (16, 16).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "held_input_probe.h"
#include "standin_batch_fixture.h"
#include "transcript_reader.h"
#include "x11_desktop.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

const Batch kTwoContacts{{"张小明", "李雷"}, {"你好"}, false};

class TwoMonitorTest : public StandinBatchTest {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "Xorg with a configuration of its own needs root";
        StandinBatchTest::SetUp();
    }
    std::unique_ptr<XvfbServer> makeServer() const override {
        return std::make_unique<XvfbServer>(XvfbServer::TwoMonitors{});
    }

    std::size_t opensSoFar() const {
        const std::vector<Reply> replies = readTranscript(transcriptPath());
        return static_cast<std::size_t>(
            std::count_if(replies.begin(), replies.end(), [](const Reply& r) { return r.kind == "open"; }));
    }

    // Runs the batch; once its first chat has opened, the user's hand moves the pointer to `at`.
    std::optional<FailureKind> runBatchWithThePointerMovedTo(const std::string& at) {
        const std::size_t before = opensSoFar();
        std::thread user([&] {
            waitForReplies(
                transcriptPath(),
                [&](const std::vector<Reply>& replies) {
                    return static_cast<std::size_t>(std::count_if(replies.begin(), replies.end(), [](const Reply& r) {
                               return r.kind == "open";
                           })) > before;
                },
                kReplyLimit);
            xdotool({"mousemove", at.substr(0, at.find(' ')), at.substr(at.find(' ') + 1)});
        });
        const std::optional<FailureKind> stop = runBatchUntilStopped(kTwoContacts);
        user.join();
        return stop;
    }
};

TEST_F(TwoMonitorTest, TheBackendReadsBothMonitorsThePrimaryFirst) {
    X11Desktop desktop;
    EXPECT_EQ(desktop.monitors(), (std::vector<Rect>{{0, 0, 1280, 800}, {1280, 0, 1024, 600}}));
    saveScreenshot(testArtefact("desktop.png"));
}

TEST_F(TwoMonitorTest, EachOuterCornerOfEitherMonitorStopsABatch) {
    for (const char* corner : {"0 0", "0 799", "1279 799", "2303 0", "2303 599"}) {
        EXPECT_EQ(runBatchWithThePointerMovedTo(corner), FailureKind::FailSafe) << corner;
        EXPECT_EQ(heldKeysAndButtons(), "") << corner;
        xdotool({"mousemove", "640", "400"});
    }
}

TEST_F(TwoMonitorTest, TheSharedEdgeAndTheSecondMonitorStopNothing) {
    for (const char* along : {"1279 0", "1280 0", "1280 599"}) {
        EXPECT_EQ(runBatchWithThePointerMovedTo(along), std::nullopt) << along;
        std::this_thread::sleep_for(300ms);
    }
}

TEST_F(TwoMonitorTest, ABatchWhosePointerRestsOnTheSecondMonitorGlidesToTheClient) {
    xdotool({"mousemove", "2212", "576"});
    EXPECT_EQ(runBatchUntilStopped(kTwoContacts), std::nullopt);
    X11Desktop desktop;
    EXPECT_EQ(desktop.pointerPosition(), (Point{16, 16}));
    EXPECT_EQ(successLines(), (std::vector<std::string>{"成功发送消息给张小明.", "成功发送消息给李雷."}));
    saveScreenshot(testArtefact("after-batch.png"));
}

}  // namespace
}  // namespace pakto::test
