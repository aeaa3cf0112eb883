// The real tool dying in the middle of a paste, its Ctrl down, every way a process can die, read from
// outside in the X server's key state: nothing of the tool's stays held. SIGKILL is the guardian's to
// answer; every other end is answered inside the tool, so those run with the guardian killed first.
// The faults inside the tool come from a test-only library preloaded into it (fault_at_paste.cpp).

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "held_input_probe.h"
#include "key_moment.h"
#include "tool_test_fixture.h"
#include "transcript_reader.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

// What is held once the releases have had time to come: polled until nothing is, up to the hang limit.
std::string heldOnceSettled() {
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    std::string held = heldKeysAndButtons();
    while (!held.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        held = heldKeysAndButtons();
    }
    return held;
}

std::optional<std::string> statOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    return stat;
}

// The guardian is the tool's child named pakto-guardian; -1 when it has none.
pid_t guardianOf(pid_t tool) {
    DIR* proc = opendir("/proc");
    pid_t found = -1;
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        const std::optional<std::string> stat = pid > 0 ? statOf(pid) : std::nullopt;
        if (!stat || stat->find("(pakto-guardia") == std::string::npos) continue;
        std::istringstream fields(stat->substr(stat->rfind(')') + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == tool && state != "Z") found = pid;
    }
    closedir(proc);
    return found;
}

bool endedOrZombie(pid_t pid) {
    const std::optional<std::string> stat = statOf(pid);
    return !stat || stat->find(") Z ") != std::string::npos;
}

int keycodeOfV() {
    Display* display = XOpenDisplay(nullptr);
    const int code = XKeysymToKeycode(display, XK_v);
    XCloseDisplay(display);
    return code;
}

enum class Guardian { Running, KilledFirst };

struct Ending {
    const char* name;
    Guardian guardian;
    // A signal from outside at the paste's Ctrl, or a fault inside at its V, or Qt's connection killed.
    int signal;
    const char* fault;
    bool killQtConnection;
    int status;
};

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> faultAtPaste(const char* fault) {
    return {{"LD_PRELOAD", PAKTO_FAULT_AT_PASTE_LIBRARY},
            {"PAKTO_TEST_FAULT", fault},
            {"PAKTO_TEST_FAULT_KEYCODE", std::to_string(keycodeOfV())}};
}

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class CrashTest : public ToolTest {
protected:
    void startToolWith(const std::map<std::string, std::string>& environment) {
        const std::string errors = testArtefact("stderr.txt");
        tool_ = std::make_unique<ChildProcess>(std::vector<std::string>{PAKTO_TOOL_EXE}, environment, errors);
        window_ = waitForVisibleWindow("pakto");
        const int halfWidth = std::stoi(runTool({"xdotool", "getdisplaygeometry"})) / 2;
        xdotool({"windowsize", std::to_string(window_), std::to_string(halfWidth), "700"});
        xdotool({"windowmove", std::to_string(window_), std::to_string(halfWidth), "0"});
        xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    void killGuardian() {
        pid_t guardian = -1;
        for (int i = 0; i < 200 && guardian < 0; ++i, std::this_thread::sleep_for(10ms))
            guardian = guardianOf(tool_->pid());
        ASSERT_GT(guardian, 0) << "the tool started no guardian";
        kill(guardian, SIGKILL);
        for (int i = 0; i < 500 && !endedOrZombie(guardian); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(endedOrZombie(guardian));
    }

    std::string errorsSaid() { return fileText(testArtefact("stderr.txt")); }
};

class CrashReleaseTest : public CrashTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(CrashReleaseTest, DyingBetweenTheCtrlAndTheVOfAPasteLeavesNothingHeld) {
    const Ending& end = GetParam();
    ASSERT_NO_FATAL_FAILURE(startToolWith(end.fault ? faultAtPaste(end.fault) : std::map<std::string, std::string>{}));
    if (end.guardian == Guardian::KilledFirst) {
        ASSERT_NO_FATAL_FAILURE(killGuardian());
    }

    const unsigned long window = window_;
    ChildProcess& tool = *tool_;
    KeyMoment paste([&end, &tool, window](Display* display) {
        if (end.signal) tool.sendSignal(end.signal);
        if (end.killQtConnection) {
            XKillClient(display, window);
            XFlush(display);
        }
    });
    send("张小明", "你好");
    if (!end.fault) {
        // The chat is open: the next Ctrl is that of the first message's paste.
        waitForKind(transcriptPath(), "open", kReplyLimit);
        paste.arm();
        ASSERT_TRUE(paste.waitUntilActed(kReplyLimit));
    }

    EXPECT_EQ(tool_->wait(kReplyLimit), end.status);
    EXPECT_EQ(heldOnceSettled(), "");
    if (end.guardian == Guardian::KilledFirst) {
        EXPECT_NE(errorsSaid().find("Pakto：守护进程没有运行。本工具若被强行结束，它按下的键可能不会松开。"),
                  std::string::npos)
            << "a tool without its guardian says so, and works on";
    }
}

// An exception that the automation does not know, on the batch's thread: the batch stops with the
// internal error's box, nothing is held, and the tool stays open.
TEST_F(CrashTest, AnExceptionOfNoKnownTypeInAPasteStopsTheBatchWithNothingHeld) {
    ASSERT_NO_FATAL_FAILURE(startToolWith(faultAtPaste("exception")));
    send("张小明", "你好");
    waitForVisibleWindowTitled("发送中断");
    EXPECT_EQ(heldKeysAndButtons(), "");
    EXPECT_EQ(tool_->wait(100ms), -1) << "the tool stays open";
    EXPECT_NE(errorsSaid().find("Pakto: an internal error stopped the batch: an exception of no known type"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CrashReleaseTest,
    ::testing::Values(Ending{"SIGKILL", Guardian::Running, SIGKILL, nullptr, false, 128 + SIGKILL},
                      Ending{"SIGSEGV", Guardian::KilledFirst, SIGSEGV, nullptr, false, 128 + SIGSEGV},
                      Ending{"SIGBUS", Guardian::KilledFirst, SIGBUS, nullptr, false, 128 + SIGBUS},
                      Ending{"SIGILL", Guardian::KilledFirst, SIGILL, nullptr, false, 128 + SIGILL},
                      Ending{"SIGFPE", Guardian::KilledFirst, SIGFPE, nullptr, false, 128 + SIGFPE},
                      Ending{"SIGABRT", Guardian::KilledFirst, SIGABRT, nullptr, false, 128 + SIGABRT},
                      Ending{"Segfault", Guardian::KilledFirst, 0, "segv", false, 128 + SIGSEGV},
                      Ending{"Abort", Guardian::KilledFirst, 0, "abort", false, 128 + SIGABRT},
                      Ending{"UncaughtException", Guardian::KilledFirst, 0, "uncaught", false, 128 + SIGABRT},
                      Ending{"QtConnectionKilled", Guardian::KilledFirst, 0, nullptr, true, 1}),
    [](const ::testing::TestParamInfo<Ending>& ending) { return std::string(ending.param.name); });

}  // namespace
}  // namespace pakto::test
