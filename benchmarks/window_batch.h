#pragma once
// Runs one batch the way a user does: the tool's own window on the right half of the screen, the
// editors and boxes filled in, the Send handler called from the running event loop.

#include <QString>
#include <optional>

#include "batch_report.h"

namespace pakto::bench {

// `desktop` must be the one myfuction::setup was given; a QApplication must exist. Returns the
// figures, or nothing with `failure` set when the window refused the request or the batch stopped.
std::optional<BatchFigures> runBatchInWindow(TimedDesktop& desktop, const QString& contactsText,
                                             const QString& messagesText, QString& failure);

// Resident memory of an empty main window of the same toolkit on the same display, for comparison.
struct EmptyWindowMemory {
    double peakMiB = 0;
    double privateMiB = 0;
};
EmptyWindowMemory emptyWindowMemory();

}  // namespace pakto::bench
