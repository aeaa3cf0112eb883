#pragma once
// The figures of one in-process batch, printed for a person to read and for the runner to pick up
// (lines "key: value" where the runner reads them).

#include <vector>

#include "timed_desktop.h"

namespace pakto::bench {

struct BatchFigures {
    int contacts = 0;
    int messages = 0;
    double plannedSeconds = 0;  // the sum of the batch's fixed waits
    double wallSeconds = 0;
    double cpuSeconds = 0;
    // The window's own thread during the batch: showing the progress, repainting, the event loop.
    double windowThreadCpuSeconds = 0;
    int statusUpdates = 0;
    // The batch's thread, from its first call of the desktop to the start of its last wait.
    double batchThreadCpuSeconds = 0;
    double residentBeforeMiB = 0;  // the tool's window shown, nothing sent yet
    double peakResidentMiB = 0;
    double privateResidentMiB = 0;  // after the batch: heap and stacks, not shared library pages
    std::vector<CallRecord> calls;
};

void printReport(const BatchFigures& figures);

}  // namespace pakto::bench
