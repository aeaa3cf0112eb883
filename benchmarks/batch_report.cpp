/*
 * Prints the figures of one batch to stdout, from the wall time down to the latest single waits.
 * printReport takes measurements that are already complete and passes the noted calls on to the
 * helpers above it. These get their numbers from the functions of call_figures, so a change in
 * what counts as a wait or an operation belongs there and not here.
 */
#include "batch_report.h"

#include <cstdio>

#include "call_figures.h"

namespace pakto::bench {

namespace {

// A label longer than 34 characters is not cut; it pushes the columns of its line to the right.
void printSpread(const char* label, const Spread& s) {
    std::printf("  %-34s n=%-4zu median %7.3f  p99 %7.3f  max %7.3f  sum %8.1f ms\n", label, s.count, s.median, s.p99,
                s.largest, s.total);
}

void printWaits(const std::vector<CallRecord>& calls) {
    std::printf("error of each wait call (actual - requested, ms):\n");
    printSpread("all waits", spreadOf(waitErrors(calls)));
    for (const auto& [length, errors] : waitErrorsByLength(calls)) {
        // The group's key is already rounded to a whole millisecond, so %.0f prints it exactly and
        // two groups cannot share a label.
        char label[64];
        std::snprintf(label, sizeof label, "waits of %.0f ms", length);
        printSpread(label, spreadOf(errors));
    }
    std::printf("  largest:");
    // Fewer than three are printed when the batch has fewer sleeps.
    for (const LateWait& w : lateWaits(calls, 3))
        std::printf("  %.2f ms (%.0f ms wait after %s, at %.3f s)", w.errorMs, w.requestedMs, w.after.c_str(),
                    w.atSeconds);
    std::printf("\n");
}

void printOperations(const std::vector<CallRecord>& calls) {
    std::map<std::string, std::vector<double>> byName;
    // The name holds the rounded waits of the operation, so glides or chords of different lengths
    // land in different lines of the report.
    for (const Operation& op : operationsOf(calls)) byName[op.name].push_back(op.errorMs());
    std::printf("error of each whole input operation (elapsed - its waits, ms):\n");
    for (const auto& [name, errors] : byName) printSpread(name.c_str(), spreadOf(errors));
}

// Where the time beyond the requested waits went.
void printOverhead(const BatchFigures& f) {
    // The total splits into oversleep, other calls and time between calls. With 1000 ms of wall
    // time, 900 requested, 930 slept and 50 in other calls, the 100 ms beyond the waits are 30 +
    // 50 + 20. A nap counts in requested and inCalls but not in oversleep or costs, so what it ran
    // over shows in the total alone.
    const double wallMs = f.wallSeconds * 1000;
    const double requested = requestedWaitMs(f.calls);
    const double oversleep = spreadOf(waitErrors(f.calls)).total;
    const double inCalls = timeInCallsMs(f.calls);
    double inOtherCalls = 0;
    const auto costs = costsByCall(f.calls);
    for (const auto& [name, cost] : costs) inOtherCalls += cost.totalMs;
    std::printf("time beyond the requested waits: %.1f ms\n", wallMs - requested);
    std::printf("  %-34s %8.1f ms\n", "oversleep of the waits", oversleep);
    std::printf("  %-34s %8.1f ms\n", "desktop calls other than waits", inOtherCalls);
    // An entry exists only once a call was counted in it, so the division by its count cannot meet
    // a zero.
    for (const auto& [name, cost] : costs)
        std::printf("    %-32s n=%-4zu %8.1f ms  (%.0f us each)\n", name.c_str(), cost.count, cost.totalMs,
                    cost.totalMs * 1000 / static_cast<double>(cost.count));
    std::printf("  %-34s %8.1f ms\n", "outside desktop calls", wallMs - inCalls);
}

}  // namespace

void printReport(const BatchFigures& f) {
    const double waitSum = f.plannedSeconds;
    std::printf("== pakto in-process: MainForm::Call_send over X11Desktop, %d contacts x %d messages\n", f.contacts,
                f.messages);
    std::printf("wall time: %.3f s\n", f.wallSeconds);
    std::printf("sum of the fixed waits: %.3f s (the waits it requested: %.3f s)\n", waitSum,
                requestedWaitMs(f.calls) / 1000);
    // Measured against the plan, not against the requested sleeps, which are shorter by what the
    // events before them cost: 10.2 s for a planned 10 s gives 1.0200.
    std::printf("ratio: %.4f\n", f.wallSeconds / waitSum);
    printWaits(f.calls);
    printOperations(f.calls);
    printOverhead(f);
    std::printf("cpu: %.3f s = %.2f %% of wall time\n", f.cpuSeconds, 100 * f.cpuSeconds / f.wallSeconds);
    std::printf("progress: %d status-bar updates; the window's thread used %.3f s of cpu = %.2f %% of wall time\n",
                f.statusUpdates, f.windowThreadCpuSeconds, 100 * f.windowThreadCpuSeconds / f.wallSeconds);
    std::printf("batch thread cpu: %.3f s = %.2f %% of wall time (from its first desktop call to its last wait)\n",
                f.batchThreadCpuSeconds, 100 * f.batchThreadCpuSeconds / f.wallSeconds);
    std::printf(
        "resident memory: %.1f MiB with the window shown before the batch, peak %.1f MiB "
        "(of which private, not file-backed: %.1f MiB)\n",
        f.residentBeforeMiB, f.peakResidentMiB, f.privateResidentMiB);
    // Into a pipe or a file stdout is usually buffered in full, so the flush hands the report over
    // now and not at exit.
    std::fflush(stdout);
}

}  // namespace pakto::bench
