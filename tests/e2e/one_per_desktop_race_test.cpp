// The claim of a desktop under every timing, through a small program that runs the channel's own
// code (one_per_desktop_probe.cpp): starts released together from a barrier, with and without a
// socket left by a Pakto killed with SIGKILL, an owner killed in the middle of the race, an owner
// that hangs, peers that connect and say nothing, and environments that disagree on the user's
// folder. Each display name is this test's own, so that it races no other test.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "channel_socket.h"
#include "child_process.h"
#include "race.h"
#include "hang_limit.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
using Environment = std::map<std::string, std::string>;

constexpr int kRounds = 50;

std::string uniqueDisplay(const std::string& what) { return ":race-" + std::to_string(getpid()) + "-" + what; }

std::unique_ptr<ChildProcess> probe(const std::string& display, std::vector<std::string> options = {},
                                    Environment environment = {}) {
    options.insert(options.begin(), PAKTO_ONE_PER_DESKTOP_PROBE_EXE);
    environment["DISPLAY"] = display;
    return std::make_unique<ChildProcess>(options, environment);
}

bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The first start of a display, left holding it.
std::unique_ptr<ChildProcess> owner(const std::string& display, const Environment& environment = {}) {
    auto first = probe(display, {}, environment);
    EXPECT_EQ(first->readLine(kHangLimit), "first");
    return first;
}

void endOwner(ChildProcess& first) {
    first.sendSignal(SIGTERM);
    EXPECT_EQ(first.wait(kHangLimit), 128 + SIGTERM);
}

// Enough for ten starts of the probe to be waiting at the moment of release.
constexpr auto kStartUp = 300ms;

Race release(const std::string& display, std::size_t count, const std::vector<std::string>& options = {}) {
    return releaseTogether([&](const std::vector<std::string>& all) { return probe(display, all); }, count, kStartUp,
                           kHangLimit, options);
}

struct RaceCase {
    std::size_t starts;
    bool staleSocket;  // a Pakto of this display was killed with SIGKILL before the round
};

void PrintTo(const RaceCase& race, std::ostream* out) {
    *out << race.starts << " starts" << (race.staleSocket ? " after a SIGKILL" : "");
}

class StartsAtOneMomentTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(StartsAtOneMomentTest, LeaveExactlyOneFirstAndEveryOtherHandsOverToIt) {
    const RaceCase race = GetParam();
    const std::string display = uniqueDisplay(std::to_string(race.starts) + (race.staleSocket ? "-stale" : "-clean"));
    for (int round = 0; round < kRounds; ++round) {
        if (race.staleSocket) {
            auto killed = owner(display);
            killed->sendSignal(SIGKILL);
            killed->wait(kHangLimit);
            ASSERT_TRUE(exists(channelSocket(display))) << "the killed one left its socket";
        }
        Race released = release(display, race.starts, {"--stay", std::to_string(race.starts - 1)});
        EXPECT_EQ(counted(released, "first"), 1u) << "round " << round << ": " << listed(released);
        EXPECT_EQ(counted(released, "handed-over"), race.starts - 1) << "round " << round << ": " << listed(released);
        EXPECT_EQ(requestsTakenByTheFirst(released, kHangLimit), race.starts - 1) << "round " << round;
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, StartsAtOneMomentTest,
                         ::testing::Values(RaceCase{2, false}, RaceCase{5, false}, RaceCase{10, false},
                                           RaceCase{2, true}, RaceCase{5, true}, RaceCase{10, true}),
                         [](const auto& row) {
                             return std::to_string(row.param.starts) +
                                    (row.param.staleSocket ? "AfterASigkill" : "FromACleanStart");
                         });

// One start killed with SIGKILL at once after the release, wherever it was in its claim: the others
// never stay without an owner and never find two.
TEST(OwnerKilledMidClaimTest, TheOthersFindOneOwnerOrHandedOverToTheKilledOne) {
    const std::string display = uniqueDisplay("killed");
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t killed = static_cast<std::size_t>(round % 5);
        std::vector<std::unique_ptr<ChildProcess>> starts;
        const auto moment = std::chrono::system_clock::now() + kStartUp;
        for (int i = 0; i < 5; ++i) starts.push_back(probe(display, {"--at", millisecondsOf(moment)}));
        for (auto& start : starts) EXPECT_EQ(start->readLine(kHangLimit), "ready");
        // Killed within the first milliseconds after the release, a later one each round, wherever that
        // finds it in its claim.
        std::this_thread::sleep_until(moment + std::chrono::microseconds(100 * round));
        starts[killed]->sendSignal(SIGKILL);
        Race survivors;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (i == killed) continue;
            survivors.found.push_back(starts[i]->readLine(kHangLimit).value_or("(nothing)"));
            survivors.starts.push_back(std::move(starts[i]));
        }
        EXPECT_LE(counted(survivors, "first"), 1u) << "round " << round << ": " << listed(survivors);
        EXPECT_EQ(counted(survivors, "no-answer"), 0u) << "round " << round << ": " << listed(survivors);
        for (auto& start : survivors.starts) start->sendSignal(SIGTERM);
        for (auto& start : survivors.starts) start->wait(kHangLimit);
        // Whatever the killed one got to, the display has an owner again with the next start.
        auto next = owner(display);
        endOwner(*next);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(HungOwnerTest, StartsFindNoAnswerAndOpenNoSecondWindow) {
    const std::string display = uniqueDisplay("hung");
    auto first = owner(display);
    first->sendSignal(SIGSTOP);
    Race race = release(display, 10, {"--limit", "1000"});
    EXPECT_EQ(counted(race, "no-answer"), 10u) << listed(race);
    for (auto& start : race.starts) EXPECT_EQ(start->wait(kHangLimit), 0);
    first->sendSignal(SIGCONT);
    endOwner(*first);
}

int connectTo(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    return fd;
}

// Each silent peer had half a second of the owner's: twenty of them outlasted a start's five seconds.
TEST(SilentPeersTest, ManyPeersThatSayNothingDoNotKeepAStartWaiting) {
    const std::string display = uniqueDisplay("silent");
    auto first = owner(display);
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) silent.push_back(connectTo(channelSocket(display)));
    EXPECT_EQ(probe(display)->readLine(kHangLimit), "handed-over");
    EXPECT_EQ(first->readLine(kHangLimit), "asked");
    for (const int fd : silent) close(fd);
    endOwner(*first);
}

TEST(SigtermTest, TheSocketGoesWithTheOwnerButNotOneThatReplacedIt) {
    const std::string display = uniqueDisplay("sigterm");
    const std::string path = channelSocket(display);
    auto first = owner(display);
    ASSERT_TRUE(exists(path));
    endOwner(*first);
    EXPECT_FALSE(exists(path)) << "removed before the signal was raised again";

    first = owner(display);
    ASSERT_EQ(rename(path.c_str(), (path + ".moved").c_str()), 0);
    const int other = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    close(other);
    endOwner(*first);
    EXPECT_TRUE(exists(path)) << "another's file at the name stays";
    unlink(path.c_str());
    unlink((path + ".moved").c_str());
}

// A cleaner of /tmp, or the user, can take the lock file away under a running owner; a start that then
// locks a new file at the name still finds the owner listening on the socket and hands over to it.
TEST(LockFileGoneTest, AStartAfterTheLockFileWasRemovedStillHandsOverToTheOwner) {
    const std::string display = uniqueDisplay("lockgone");
    std::string lock = channelSocket(display);
    lock.replace(lock.rfind(".socket"), std::string::npos, ".lock");
    auto first = owner(display);
    ASSERT_EQ(unlink(lock.c_str()), 0);
    EXPECT_EQ(probe(display)->readLine(kHangLimit), "handed-over");
    EXPECT_EQ(first->readLine(kHangLimit), "asked");
    endOwner(*first);
}

struct FolderCase {
    const char* name;
    Environment first;
    Environment second;
};

void PrintTo(const FolderCase& folders, std::ostream* out) { *out << folders.name; }

class UsersFolderTest : public ::testing::TestWithParam<FolderCase> {};

// sudo, ssh and autostart entries set XDG_RUNTIME_DIR otherwise or not at all, on the same display.
TEST_P(UsersFolderTest, TwoStartsOnOneDisplayFindEachOtherWhateverTheEnvironmentSays) {
    const FolderCase folders = GetParam();
    const std::string display = uniqueDisplay(folders.name);
    auto first = owner(display, folders.first);
    EXPECT_EQ(probe(display, {}, folders.second)->readLine(kHangLimit), "handed-over");
    endOwner(*first);
}

const std::string kPrivate = [] {
    char folder[] = "/tmp/pakto-runtime-XXXXXX";
    return std::string(mkdtemp(folder));
}();

INSTANTIATE_TEST_SUITE_P(
    Environments, UsersFolderTest,
    ::testing::Values(FolderCase{"SetThenUnset", {{"XDG_RUNTIME_DIR", kPrivate}}, {{"XDG_RUNTIME_DIR", ""}}},
                      FolderCase{"UnsetThenSet", {{"XDG_RUNTIME_DIR", ""}}, {{"XDG_RUNTIME_DIR", kPrivate}}},
                      FolderCase{"TwoOthers", {{"XDG_RUNTIME_DIR", kPrivate}}, {{"XDG_RUNTIME_DIR", "/nonexistent"}}}),
    [](const auto& row) { return std::string(row.param.name); });

// A user's /tmp folder that another user made first is never used, and standard error says so once.
// Run as root, which can make the folder as itself and start the probe as nobody (uid 65534).
TEST(ForeignFolderTest, AFolderThatAnotherUserMadeIsSaidOnStandardErrorOnce) {
    const std::string folder = "/tmp/pakto-65534";
    if (getuid() != 0 || exists(folder)) GTEST_SKIP() << "needs root, and no " << folder << " yet";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string errors = "/tmp/pakto-foreign-folder-" + std::to_string(getpid()) + ".txt";
    ChildProcess start({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", PAKTO_ONE_PER_DESKTOP_PROBE_EXE},
                       {{"DISPLAY", uniqueDisplay("foreign")}}, errors);
    EXPECT_EQ(start.readLine(kHangLimit), "first") << "it runs, unchecked";
    start.sendSignal(SIGTERM);
    start.wait(kHangLimit);
    std::ifstream file(errors);
    const std::string said((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said,
              "Pakto：/tmp/pakto-65534 不是只属于当前用户的文件夹（可能由另一个用户建立），无法确认这个桌面上是否已有 "
              "Pakto 在运行；本次启动不做这项检查。\n");
    unlink(errors.c_str());
    rmdir(folder.c_str());
}

}  // namespace
}  // namespace pakto::test
