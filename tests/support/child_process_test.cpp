// The tests' handle on the programs they start: how an end is reported, and that letting go of a
// handle ends its program and nothing else.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>

#include "child_process.h"
#include "hang_limit.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

TEST(ChildProcess, ReportsTheEndAsAShellDoes) {
    struct Case {
        const char* script;
        int status;
    } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -9 $$", 128 + SIGKILL}, {"kill -15 $$", 128 + SIGTERM}};
    for (const Case& c : cases) {
        ChildProcess child({"sh", "-c", c.script});
        EXPECT_EQ(child.wait(kHangLimit), c.status) << c.script;
        EXPECT_LE(child.pid(), 0) << "a reaped child is forgotten: " << c.script;
    }
}

// A handle let go of after its program was reaped, by a signal or not, signals nobody; one let go of
// while its program runs ends that program.
TEST(ChildProcess, LettingGoEndsOnlyItsOwnProgram) {
    ChildProcess bystander({"sleep", "30"});
    {
        ChildProcess signalled({"sh", "-c", "kill -9 $$"});
        ASSERT_EQ(signalled.wait(kHangLimit), 128 + SIGKILL);
    }
    pid_t running = 0;
    {
        ChildProcess sleeper({"sleep", "30"});
        running = sleeper.pid();
    }
    EXPECT_EQ(kill(running, 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(bystander.wait(0ms), -1) << "the bystander still runs";
}

}  // namespace
}  // namespace pakto::test
