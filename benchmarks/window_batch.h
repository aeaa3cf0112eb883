#pragma once
// Runs one batch the way a user does: the tool's own window on the right half of the screen, the
// editors and boxes filled in, the Send handler called from the running event loop.

#include <QString>
#include <chrono>
#include <optional>

#include "batch_report.h"

namespace pakto::bench {

// `desktop` must be the one myfuction::setup was given; a QApplication must exist. Returns the
// figures, or nothing with `failure` set when the window refused the request or the batch stopped.
std::optional<BatchFigures> runBatchInWindow(TimedDesktop& desktop, const QString& contactsText,
                                             const QString& messagesText, QString& failure);

// A batch the user stops with a tap of Esc `after` its start: how long the tool went on pressing.
struct StopFigures {
    double stopAtMs = 0;          // the tap, from the batch's start
    double lastPressAfterMs = 0;  // the tool's last key or button press after the tap; 0 when none
    double lastReleaseAfterMs = 0;
    bool insideAChord = false;  // a key of the tool was down at the tap
    bool heldAfter = false;     // a key or the button still down once the batch ended
};
std::optional<StopFigures> stopBatchInWindow(TimedDesktop& desktop, const QString& contactsText,
                                             const QString& messagesText, std::chrono::milliseconds after,
                                             QString& failure);

// Resident memory of an empty main window of the same toolkit on the same display, for comparison.
struct EmptyWindowMemory {
    double peakMiB = 0;
    double privateMiB = 0;
};
EmptyWindowMemory emptyWindowMemory();

}  // namespace pakto::bench
