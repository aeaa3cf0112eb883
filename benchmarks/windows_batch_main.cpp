// pakto-windows-benchmark: one batch of pakto.exe as Windows users get it, from the zip unpacked into a
// fresh Wine prefix on an Xvfb of its own, into the Win32 stand-in; the form filled in from the
// keyboard as a user does. It prints how closely the batch kept to its waits by the stand-in's record,
// what pakto.exe cost in processor time and memory as Linux and as Windows (Wine) report it, and
// what wineserver, through which Wine passes every input event and window message, cost beside it.
//
//   pakto-windows-benchmark ZIP WINDOWS_BUILD CONTACTS_FILE MESSAGES_FILE
//   pakto-windows-benchmark --stops ZIP WINDOWS_BUILD CONTACTS_FILE MESSAGES_FILE AFTER_MS...
//
// With --stops, one pakto.exe runs a batch for each AFTER_MS, one after the other as a user does: Send,
// a tap of Esc on the X server AFTER_MS later, Enter on the box. A key probe under Wine
// (benchmarks/windows/key_probe.cpp) reads the keys' state meanwhile, and each stop prints the time
// from the Esc to the tool's last key press and to its last release after it, on the Windows clock,
// and how long after Send the stand-in saw the batch's first click.
//
// WINDOWS_BUILD is the folder scripts/build-windows.sh built the zip in: the Win32 stand-in and the
// process probe come from there. Exits 1 when the batch did not send exactly what it meant to; with
// --stops, when a batch did not stop, a key was left held or the key probe saw none of the taps.

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "planned_batch.h"
#include "process_usage.h"
#include "reply_gaps.h"
#include "standin_figures.h"
#include "tool_form.h"
#include "transcript_check.h"
#include "transcript_parser.h"
#include "wine_session.h"
#include "x_tools.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using pakto::test::FormWidget;

// The first program of a fresh prefix waits for Wine to set up its fonts and window station.
constexpr std::chrono::milliseconds kStartLimit{90000};

double secondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The waits after the last send: the part of a batch that no reply marks.
double waitsAfterLastReply() { return pakto::standin::waitsAfterLastReplyMs() / 1000.0; }

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// The prefix's wineserver: the Linux process named so whose environment names this prefix.
pid_t wineserverOfThisPrefix() {
    const std::string wanted = std::string("WINEPREFIX=") + std::getenv("WINEPREFIX");
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("wineserver", 0) != 0) continue;  // wineserver64 too
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        const std::string variables((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
        if (variables.find(wanted + '\0') != std::string::npos) return std::stoi(pid);
    }
    return 0;
}

// A copy in the prefix's own drive, where a user would keep a program.
std::string copiedIntoPrefix(const std::string& file) {
    const fs::path folder = fs::path(std::getenv("WINEPREFIX")) / "drive_c" / "pakto-benchmark";
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(file).filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

struct Usage {
    double tool = 0;
    double windowThread = 0;  // of the tool's
    double wineserver = 0;
    std::map<pid_t, double> threads;    // each of the tool's
    std::map<pid_t, double> scheduled;  // each of the tool's, by the scheduler's nanoseconds
};

Usage cpuNow(pid_t tool, pid_t wineserver) {
    return {pakto::bench::cpuSecondsOf(tool), pakto::bench::cpuSecondsOfMainThread(tool),
            wineserver ? pakto::bench::cpuSecondsOf(wineserver) : 0, pakto::bench::cpuSecondsOfEachThread(tool),
            pakto::bench::scheduledSecondsOfEachThread(tool)};
}

// Each thread's share of the batch, by thread id: the first is the window's; the others are the batch's,
// the input hooks', the clipboard owner's and Wine's own.
std::map<pid_t, double> threadsDuring(const std::map<pid_t, double>& before, const std::map<pid_t, double>& after) {
    std::map<pid_t, double> during;
    for (const auto& [thread, seconds] : after) {
        const auto then = before.find(thread);
        during[thread] = seconds - (then == before.end() ? 0 : then->second);
    }
    return during;
}

double sumOf(const std::map<pid_t, double>& threads) {
    double sum = 0;
    for (const auto& [thread, seconds] : threads) sum += seconds;
    return sum;
}

struct Run {
    double promptToFirstReply = 0;  // seconds, on this process's clock
    double promptToLastReply = 0;
    Usage cpu;
    std::vector<pakto::standin::TranscriptEntry> transcript;
};

// Fills the form, presses 「发送信息」 and waits for the last reply a batch of this size gives.
Run runBatch(unsigned long window, pid_t tool, const std::string& contacts, const std::string& messages,
             std::size_t replies, const std::string& transcript) {
    pakto::test::ToolForm form(window);
    form.focusWindow();
    form.pasteInto(FormWidget::ContactEditor, contacts);
    form.pasteInto(FormWidget::MessageEditor, messages);
    // The three confirmations, as in the X11 benchmark; no name before the messages.
    for (FormWidget box :
         {FormWidget::ToolSnappedRightBox, FormWidget::ClientSnappedLeftBox, FormWidget::SendHotkeyBox})
        form.press(box);
    form.focus(FormWidget::SendButton);

    const pid_t wineserver = wineserverOfThisPrefix();
    const Usage before = cpuNow(tool, wineserver);
    const Clock::time_point pressed = Clock::now();
    form.press(FormWidget::SendButton);
    const Clock::time_point limit = pressed + 60s + std::chrono::seconds(replies);
    Run run;
    for (std::size_t seen = 0; seen < replies && Clock::now() < limit;) {
        std::this_thread::sleep_for(2ms);
        seen = pakto::standin::readTranscriptFile(transcript).size();
        if (seen && !run.promptToFirstReply) run.promptToFirstReply = secondsBetween(pressed, Clock::now());
    }
    run.promptToLastReply = secondsBetween(pressed, Clock::now());
    const Usage after = cpuNow(tool, wineserver);
    run.cpu = {after.tool - before.tool, after.windowThread - before.windowThread, after.wineserver - before.wineserver,
               threadsDuring(before.threads, after.threads), threadsDuring(before.scheduled, after.scheduled)};
    std::this_thread::sleep_for(600ms);  // whatever came after the last send would show by now
    run.transcript = pakto::standin::readTranscriptFile(transcript);
    return run;
}

// The tool's window on the right half, where a user snaps it.
unsigned long placeToolWindow() {
    const unsigned long window = pakto::test::waitForVisibleWindowTitled("Pakto主界面", kStartLimit);
    std::istringstream screen(pakto::test::runTool({"xdotool", "getdisplaygeometry"}));
    int width = 0;
    screen >> width;
    pakto::test::xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(width / 2), "0"});
    // Where the X11 benchmark starts the pointer too, so both glide the same way.
    pakto::test::xdotool({"mousemove", "320", "400"});
    return window;
}

void printReport(const Run& run, double waitSum, pid_t tool, const std::string& probe) {
    const double waitsToLastReply = waitSum - waitsAfterLastReply();
    std::printf("wall time, Space on 「发送信息」 to the last reply seen here: %.3f s (its waits: %.3f s)\n",
                run.promptToLastReply, waitsToLastReply);
    std::printf("ratio: %.4f\n", run.promptToLastReply / waitsToLastReply);
    std::printf("cpu: %.3f s = %.2f %% of wall time (pakto.exe, Linux /proc)\n", run.cpu.tool,
                100 * run.cpu.tool / run.promptToLastReply);
    std::printf(
        "of which the window's thread (progress, repaints, event loop): %.3f s; the batch's thread and "
        "Wine's own: %.3f s\n",
        run.cpu.windowThread, run.cpu.tool - run.cpu.windowThread);
    std::printf("cpu of each thread of pakto.exe (id: seconds; 10 ms ticks):");
    for (const auto& [thread, seconds] : run.cpu.threads)
        if (seconds > 0) std::printf(" %d: %.2f", static_cast<int>(thread), seconds);
    std::printf("\n");
    // A thread that ended during the batch is missing here, so the ticks above stay the figure; where
    // both agree within a tick, this one tells what a tick cannot.
    const double scheduled = sumOf(run.cpu.scheduled);
    std::printf("cpu by the scheduler's count (ns, the threads alive at the end): %.4f s = %.3f %% of wall time\n",
                scheduled, 100 * scheduled / run.promptToLastReply);
    std::printf("wineserver cpu: %.3f s = %.2f %% of wall time\n", run.cpu.wineserver,
                100 * run.cpu.wineserver / run.promptToLastReply);
    std::printf("peak resident memory (VmHWM of pakto.exe's Linux process): %.1f MiB\n",
                pakto::bench::peakResidentMiBOf(tool));
    std::fwrite(probe.data(), 1, probe.size(), stdout);
}

int benchmark(const std::string& zip, const fs::path& windowsBuild, const std::string& contactsFile,
              const std::string& messagesFile) {
    const std::vector<std::string> contacts = linesOf(contactsFile), messages = linesOf(messagesFile);
    const Clock::time_point start = Clock::now();
    pakto::test::WineSession session(zip);
    std::printf("Wine prefix ready after %.1f s\n", secondsBetween(start, Clock::now()));
    const std::string standin = copiedIntoPrefix((windowsBuild / "standin" / "pakto-win32-standin.exe").string());
    const std::string probe = copiedIntoPrefix((windowsBuild / "benchmarks" / "pakto-process-probe.exe").string());
    const std::string transcript = (fs::path(std::getenv("WINEPREFIX")) / "drive_c" / "transcript.jsonl").string();

    pakto::test::ChildProcess client({"wine", standin, pakto::test::WineSession::windowsPath(transcript)});
    pakto::test::waitForVisibleWindowTitled("替身客户端", kStartLimit);
    const std::string exe = session.programFolder() + "/pakto.exe";
    pakto::test::ChildProcess tool({"wine", exe});
    const unsigned long window = placeToolWindow();
    const pid_t toolPid = std::stoi(pakto::test::runTool({"xdotool", "getwindowpid", std::to_string(window)}));
    std::printf("pakto.exe window after %.1f s\n", secondsBetween(start, Clock::now()));

    std::printf("== pakto.exe under Wine: %zu contacts x %zu messages into the Win32 stand-in\n", contacts.size(),
                messages.size());
    const Run run = runBatch(window, toolPid, joinedLines(contacts), joinedLines(messages),
                             contacts.size() * (4 + 2 * messages.size()), transcript);
    const std::string probed = pakto::test::runForOutput({"wine", probe, "pakto.exe"}, {}, 60s).value_or("");
    const double waitSum = pakto::bench::plannedSeconds(contacts, messages);
    printReport(run, waitSum, toolPid, probed);
    pakto::test::closeWindow(window);
    tool.wait(10000ms);

    if (const auto mismatch = pakto::bench::transcriptMismatch(run.transcript, contacts, messages)) {
        std::printf("transcript: WRONG: %s\n", mismatch->c_str());
        return 1;
    }
    std::printf("transcript: ok\n");
    std::string problem;
    const auto figures = pakto::bench::standinFigures(run.transcript, problem);
    if (!figures) {
        std::printf("stand-in record: %s\n", problem.c_str());
        return 0;
    }
    pakto::bench::printStandinFigures(*figures);
    // The waits before the first reply are those to the last one less those the stand-in saw.
    const double waitsToFirstReply = waitSum - waitsAfterLastReply() - figures->waitsInSpanMs / 1000;
    std::printf(
        "Space to the first reply seen here: %.3f s, its waits %.3f s: the key's way in and the "
        "batch's start took %.0f ms\n",
        run.promptToFirstReply, waitsToFirstReply, 1000 * (run.promptToFirstReply - waitsToFirstReply));
    return 0;
}

struct KeyStop {
    double lastPressAfterMs = 0;  // 0: none
    double lastReleaseAfterMs = 0;
    bool escSeen = false;
    bool heldAfter = false;
};

// The probe's lines: "MICROSECONDS KEY down|up". Everything after the first Esc going down.
KeyStop readKeyStop(const std::string& lines) {
    std::istringstream in(lines);
    KeyStop stop;
    long long esc = 0;
    int held = 0;
    long long at = 0;
    std::string key, how;
    while (in >> at >> key >> how) {
        if (key == "Esc") {
            if (how == "down" && !stop.escSeen) esc = at, stop.escSeen = true;
            continue;
        }
        held += how == "down" ? 1 : -1;
        if (!stop.escSeen) continue;
        double& last = how == "down" ? stop.lastPressAfterMs : stop.lastReleaseAfterMs;
        last = std::max(last, static_cast<double>(at - esc) / 1000.0);
    }
    stop.heldAfter = held > 0;
    return stop;
}

// The first entry of the transcript from `since` on (its wall clock), after `seen` entries.
double firstReplyAfterMs(const std::string& transcript, std::size_t seen, std::chrono::system_clock::time_point since) {
    const auto entries = pakto::standin::readTranscriptFile(transcript);
    if (entries.size() <= seen) return -1;
    const long long sinceMs = std::chrono::duration_cast<std::chrono::milliseconds>(since.time_since_epoch()).count();
    return static_cast<double>(entries[seen].wallMillis - sinceMs);
}

int stops(const std::string& zip, const fs::path& windowsBuild, const std::string& contactsFile,
          const std::string& messagesFile, const std::vector<int>& offsets) {
    const std::vector<std::string> contacts = linesOf(contactsFile), messages = linesOf(messagesFile);
    pakto::test::WineSession session(zip);
    const std::string standin = copiedIntoPrefix((windowsBuild / "standin" / "pakto-win32-standin.exe").string());
    const std::string probe = copiedIntoPrefix((windowsBuild / "benchmarks" / "pakto-key-probe.exe").string());
    const std::string transcript = (fs::path(std::getenv("WINEPREFIX")) / "drive_c" / "transcript.jsonl").string();
    pakto::test::ChildProcess client({"wine", standin, pakto::test::WineSession::windowsPath(transcript)});
    pakto::test::waitForVisibleWindowTitled("替身客户端", kStartLimit);
    pakto::test::ChildProcess tool({"wine", session.programFolder() + "/pakto.exe"});
    const unsigned long window = placeToolWindow();
    pakto::test::ToolForm form(window);
    form.focusWindow();
    form.pasteInto(FormWidget::ContactEditor, joinedLines(contacts));
    form.pasteInto(FormWidget::MessageEditor, joinedLines(messages));
    for (FormWidget box : pakto::test::kSettingsBoxes) form.press(box);
    std::printf("== stop latency of pakto.exe under Wine: a tap of Esc during %zu batches in a row\n", offsets.size());
    // The probe reads the key state, where Wine shows a tap only after the tool's hook has heard it, and
    // now and then misses one while the batch stops and its box comes (a batch that does not stop fails
    // the wait for its box). Only a probe that saw none of the taps fails the row, as does a key left held.
    int tapsSeen = 0;
    bool leftHeld = false;
    for (const int offset : offsets) {
        // It watches on well past the stop and the box.
        const double probeSeconds = offset / 1000.0 + 4.0;
        pakto::test::ChildProcess keyProbe({"wine", probe, std::to_string(probeSeconds)});
        // Its lines end in "\r\n", as a Windows console program's do.
        if (keyProbe.readLine(60s).value_or("").rfind("polling", 0) != 0) {
            std::fprintf(stderr, "the key probe did not start\n");
            return 1;
        }
        const std::size_t seen = pakto::standin::readTranscriptFile(transcript).size();
        form.focusWindow();
        const auto sentAt = std::chrono::system_clock::now();
        const Clock::time_point pressed = Clock::now();
        form.press(FormWidget::SendButton);
        std::this_thread::sleep_until(pressed + std::chrono::milliseconds(offset));
        pakto::test::xdotool({"keydown", "Escape", "sleep", "0.02", "keyup", "Escape"});
        const KeyStop stop = readKeyStop(keyProbe.readAll(60s).value_or(""));
        const double firstReply = firstReplyAfterMs(transcript, seen, sentAt);
        const unsigned long box = pakto::test::waitForVisibleWindowTitled("发送中断", 20s);
        pakto::test::xdotool({"windowfocus", "--sync", std::to_string(box)});
        pakto::test::xdotool({"key", "Return"});
        // Wine hides the box and then waits up to 2 s for a window manager to say that it is gone; this
        // Xvfb has none, so the window's thread takes the next Send only after that wait.
        std::this_thread::sleep_for(2500ms);
        if (stop.escSeen) ++tapsSeen;
        leftHeld = leftHeld || stop.heldAfter;
        std::printf(
            "stop: Esc at %d ms; last press %.1f ms after it, last release %.1f ms after it%s%s; first reply "
            "%.0f ms after Send\n",
            offset, stop.lastPressAfterMs, stop.lastReleaseAfterMs, stop.escSeen ? "" : "; ESC NOT SEEN",
            stop.heldAfter ? "; SOMETHING LEFT HELD" : "", firstReply);
        std::fflush(stdout);
    }
    pakto::test::closeWindow(window);
    return tapsSeen > 0 && !leftHeld ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc >= 7 && std::string(argv[1]) == "--stops") {
        std::vector<int> offsets;
        for (int i = 6; i < argc; ++i) offsets.push_back(std::atoi(argv[i]));
        try {
            return stops(fs::absolute(argv[2]).string(), fs::absolute(argv[3]), argv[4], argv[5], offsets);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "windows stops failed: %s\n", e.what());
            return 1;
        }
    }
    if (argc != 5) {
        std::fprintf(
            stderr,
            "usage: pakto-windows-benchmark ZIP WINDOWS_BUILD CONTACTS_FILE MESSAGES_FILE\n"
            "       pakto-windows-benchmark --stops ZIP WINDOWS_BUILD CONTACTS_FILE MESSAGES_FILE AFTER_MS...\n");
        return 2;
    }
    try {
        return benchmark(fs::absolute(argv[1]).string(), fs::absolute(argv[2]), argv[3], argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "windows benchmark failed: %s\n", e.what());
        return 1;
    }
}
