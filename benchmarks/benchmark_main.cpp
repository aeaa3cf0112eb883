// pakto-benchmark: runs one batch through the tool's own window and the real X11 desktop and prints
// how close it came to its fixed waits and what it cost; also the two helpers the benchmark's runner
// needs, an empty window's memory for comparison, the check of the stand-in's transcript and the sum
// of a batch's fixed waits (in seconds, from the lists the tool runs).
//
//   pakto-benchmark batch CONTACTS_FILE MESSAGES_FILE
//   pakto-benchmark stop CONTACTS_FILE MESSAGES_FILE AFTER_MS
//   pakto-benchmark box CONTACTS_FILE MESSAGES_FILE esc|button|window AFTER_MS
//   pakto-benchmark size CONTACTS MESSAGES
//   pakto-benchmark empty-window
//   pakto-benchmark check TRANSCRIPT CONTACTS_FILE MESSAGES_FILE [BUSY_AFTER_SEND_MS]
//   pakto-benchmark planned CONTACTS_FILE MESSAGES_FILE

#include <QApplication>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "automation_context.h"
#include "batch_text.h"
#include "crash_release.h"
#include "guardian_link.h"
#include "planned_batch.h"
#include "process_usage.h"
#include "qt_platform_settings.h"
#include "standin_figures.h"
#include "timed_desktop.h"
#include "transcript_check.h"
#include "transcript_parser.h"
#include "window_batch.h"
#include "x11_desktop.h"

namespace {

QString readText(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    return QString::fromUtf8(file.readAll());
}

// The guardian the tool starts, whose memory the batch's row adds to the tool's.
std::unique_ptr<pakto::GuardianLink> guardian;

// As the tool does: the automation is made before the application object exists, with its release at
// a crash and its guardian; `run` is given it and the desktop under it that times every call.
template <typename Run>
int onTimedX11(int argc, char* argv[], Run&& run) {
    pakto::X11Desktop x11;
    pakto::bench::TimedDesktop timed(x11);
    pakto::AutomationContext automation(timed);
    const pakto::CrashRelease crashRelease(automation.held());
    pakto::avoidUnusedOpenGl();
    QApplication app(argc, argv);
    guardian = std::make_unique<pakto::GuardianLink>(automation.held(), PAKTO_GUARDIAN_EXE);
    const int status = run(automation, timed);
    guardian.reset();
    return status;
}

int batchMode(int argc, char* argv[]) {
    return onTimedX11(argc, argv, [&](pakto::AutomationContext& automation, pakto::bench::TimedDesktop& timed) {
        QString failure;
        const auto figures =
            pakto::bench::runBatchInWindow(automation, timed, readText(argv[2]), readText(argv[3]), failure);
        if (!figures) {
            std::fprintf(stderr, "batch failed: %s\n", failure.toUtf8().constData());
            return 1;
        }
        pakto::bench::printReport(*figures);
        const pid_t guardianPid = static_cast<pid_t>(guardian->process());
        std::printf("guardian: peak resident memory %.1f MiB (of which private, not file-backed: %.1f MiB)\n",
                    pakto::bench::peakResidentMiBOf(guardianPid), pakto::bench::privateResidentMiBOf(guardianPid));
        return 0;
    });
}

// One batch stopped by a tap of Esc AFTER_MS into it: the time from the tap to the tool's last press.
int stopMode(int argc, char* argv[]) {
    return onTimedX11(argc, argv, [&](pakto::AutomationContext& automation, pakto::bench::TimedDesktop& timed) {
        QString failure;
        const auto stop = pakto::bench::stopBatchInWindow(automation, timed, readText(argv[2]), readText(argv[3]),
                                                          std::chrono::milliseconds(std::atoi(argv[4])), failure);
        if (!stop) {
            std::fprintf(stderr, "stop failed: %s\n", failure.toUtf8().constData());
            return 1;
        }
        std::printf("stop: Esc at %.1f ms%s; last press %.1f ms after it, last release %.1f ms after it%s\n",
                    stop->stopAtMs, stop->insideAChord ? " (inside a chord)" : "", stop->lastPressAfterMs,
                    stop->lastReleaseAfterMs, stop->heldAfter ? "; SOMETHING LEFT HELD" : "");
        return stop->heldAfter ? 1 : 0;
    });
}

// One batch stopped AFTER_MS into it by a tap of Esc, a click on the stop button or a press on the
// window: the time from the stop to the box's map.
int boxMode(int argc, char* argv[]) {
    const std::string how = argv[4];
    const auto by = how == "esc"      ? pakto::bench::StopBy::Escape
                    : how == "button" ? pakto::bench::StopBy::StopButton
                                      : pakto::bench::StopBy::PressOnWindow;
    return onTimedX11(argc, argv, [&](pakto::AutomationContext& automation, pakto::bench::TimedDesktop& timed) {
        QString failure;
        const auto box = pakto::bench::boxAfterStopInWindow(automation, timed, readText(argv[2]), readText(argv[3]), by,
                                                            std::chrono::milliseconds(std::atoi(argv[5])), failure);
        if (!box) {
            std::fprintf(stderr, "box failed: %s\n", failure.toUtf8().constData());
            return 1;
        }
        const char* during = box->awaitingRead   ? "awaiting the read"
                             : box->insideAChord ? "inside a chord"
                                                 : "nothing held";
        std::printf("box: %s at %.1f ms (%s); box mapped %.1f ms after the stop\n", how.c_str(), box->stopAtMs, during,
                    box->boxAfterMs);
        return 0;
    });
}

// The texts of a batch of the given size, in the runner's form: 联系人000001..., one message line each.
QString numberedLines(int count, const char* pattern) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 1; i <= count; ++i) lines << QString::fromUtf8(pattern).arg(i, 6, 10, QLatin1Char('0'));
    return lines.join(QLatin1Char('\n'));
}

// A batch of CONTACTS x MESSAGES, stopped once its first contact is served: its memory and its start.
int sizeMode(int argc, char* argv[]) {
    const int contacts = std::atoi(argv[2]), messages = std::atoi(argv[3]);
    return onTimedX11(argc, argv, [&](pakto::AutomationContext& automation, pakto::bench::TimedDesktop& timed) {
        QString failure;
        const auto size =
            pakto::bench::sizeBatchInWindow(automation, timed, numberedLines(contacts, "联系人%1"),
                                            numberedLines(messages, "第%1条：明天上午十点开会，请准时参加。"), failure);
        if (!size) {
            std::fprintf(stderr, "size failed: %s\n", failure.toUtf8().constData());
            return 1;
        }
        std::printf(
            "size: %d x %d: resident %.1f MiB before Send, at most %.1f MiB while sending (%+.1f MiB); of which "
            "private %.1f and %.1f MiB (%+.1f MiB); first event %.1f ms after Send, %.1f ms beyond the "
            "choreography's %.0f ms\n",
            contacts, messages, size->residentBeforeMiB, size->residentWhileSendingMiB,
            size->residentWhileSendingMiB - size->residentBeforeMiB, size->privateBeforeMiB,
            size->privateWhileSendingMiB, size->privateWhileSendingMiB - size->privateBeforeMiB,
            size->firstEventAfterMs, size->firstEventAfterMs - size->choreographyFirstWaitMs,
            size->choreographyFirstWaitMs);
        return 0;
    });
}

int emptyWindowMode(int argc, char* argv[]) {
    pakto::avoidUnusedOpenGl();
    QApplication app(argc, argv);
    const auto memory = pakto::bench::emptyWindowMemory();
    std::printf(
        "empty QApplication + QMainWindow on xcb: peak resident memory %.1f MiB "
        "(of which private: %.1f MiB)\n",
        memory.peakMiB, memory.privateMiB);
    return 0;
}

std::vector<std::string> linesOf(const char* path) {
    std::vector<std::string> lines;
    for (const QString& line : pakto::splitLines(readText(path))) lines.push_back(line.toStdString());
    return lines;
}

int plannedMode(char* argv[]) {
    std::printf("%.3f\n", pakto::bench::plannedSeconds(linesOf(argv[2]), linesOf(argv[3])));
    return 0;
}

// The transcript checked, then the batch's pace as the stand-in saw it; for a client busy after each
// send, what each late read cost beyond the client's own time.
int checkMode(int argc, char* argv[]) {
    std::vector<pakto::standin::TranscriptEntry> transcript;
    try {
        transcript = pakto::standin::readTranscriptFile(argv[2]);
    } catch (const pakto::standin::TranscriptError& e) {
        std::printf("transcript: WRONG: %s\n", e.what());
        return 1;
    }
    if (const auto mismatch = pakto::bench::transcriptMismatch(transcript, linesOf(argv[3]), linesOf(argv[4]))) {
        std::printf("transcript: WRONG: %s\n", mismatch->c_str());
        return 1;
    }
    std::printf("transcript: ok\n");
    std::string problem;
    if (argc == 6) {
        const auto costs = pakto::bench::lateReadCosts(transcript, std::atoi(argv[5]), problem);
        if (!costs) {
            std::printf("late reads: %s\n", problem.c_str());
            return 1;
        }
        pakto::bench::printLateReadCosts(*costs);
        return 0;
    }
    if (const auto figures = pakto::bench::standinFigures(transcript, problem)) {
        pakto::bench::printStandinFigures(*figures);
    } else {
        std::printf("stand-in record: %s\n", problem.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "batch") == 0) return batchMode(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "stop") == 0) return stopMode(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "size") == 0) return sizeMode(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "box") == 0) return boxMode(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "empty-window") == 0) return emptyWindowMode(argc, argv);
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "check") == 0) return checkMode(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "planned") == 0) return plannedMode(argv);
    std::fprintf(stderr,
                 "usage: pakto-benchmark batch CONTACTS_FILE MESSAGES_FILE\n"
                 "       pakto-benchmark stop CONTACTS_FILE MESSAGES_FILE AFTER_MS\n"
                 "       pakto-benchmark box CONTACTS_FILE MESSAGES_FILE esc|button|window AFTER_MS\n"
                 "       pakto-benchmark size CONTACTS MESSAGES\n"
                 "       pakto-benchmark empty-window\n"
                 "       pakto-benchmark check TRANSCRIPT CONTACTS_FILE MESSAGES_FILE [BUSY_AFTER_SEND_MS]\n"
                 "       pakto-benchmark planned CONTACTS_FILE MESSAGES_FILE\n");
    return 2;
}
