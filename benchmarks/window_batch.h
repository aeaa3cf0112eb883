#pragma once
// Runs one batch the way a user does: the tool's own window on the right half of the screen, the
// editors and boxes filled in, the Send handler called from the running event loop.

#include <QString>
#include <chrono>
#include <optional>

#include "automation_context.h"
#include "batch_report.h"

namespace pakto::bench {

// `automation` must be made over `desktop`; a QApplication must exist. Returns the figures, or nothing with `failure`
// set when the window refused the request or the batch stopped.
std::optional<BatchFigures> runBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             QString& failure);

// A batch the user stops with a tap of Esc `after` its start: how long the tool went on pressing.
struct StopFigures {
    double stopAtMs = 0;          // the tap, from the batch's start
    double lastPressAfterMs = 0;  // the tool's last key or button press after the tap; 0 when none
    double lastReleaseAfterMs = 0;
    bool insideAChord = false;  // a key of the tool was down at the tap
    bool heldAfter = false;     // a key or the button still down once the batch ended
};
std::optional<StopFigures> stopBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             std::chrono::milliseconds after, QString& failure);

// A batch the user stops `after` its start, by a tap of Esc, a click on the stop button or a press
// elsewhere on the window: how soon the box that tells of the stop was mapped on the X server.
enum class StopBy { Escape, StopButton, PressOnWindow };
struct BoxFigures {
    double stopAtMs = 0;        // the stop, from the batch's start
    double boxAfterMs = 0;      // from the stop to the box's map
    bool insideAChord = false;  // a key of the tool was down at the stop
    bool awaitingRead = false;  // the batch was waiting for the client to read a paste
};
std::optional<BoxFigures> boxAfterStopInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                               const QString& contactsText, const QString& messagesText, StopBy by,
                                               std::chrono::milliseconds after, QString& failure);

// A batch of any size, stopped with the stop button once its first contact is served: the memory before
// Send and while sending, and how soon after the click on Send the first event reached the desktop.
struct SizeFigures {
    double residentBeforeMiB = 0;        // VmRSS with the texts in the editors, before Send
    double residentWhileSendingMiB = 0;  // the largest VmRSS from the click on Send to the batch's end
    // The same for the anonymous part (RssAnon): what the process holds of its own, without the pages of
    // the libraries and fonts that a first batch reads in and every process mapping them shares.
    double privateBeforeMiB = 0;
    double privateWhileSendingMiB = 0;
    double firstEventAfterMs = 0;        // from the click on Send to the first pointer move
    double choreographyFirstWaitMs = 0;  // the fixed waits before that move
};
std::optional<SizeFigures> sizeBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             QString& failure);

// Resident memory of an empty main window of the same toolkit on the same display, for comparison.
struct EmptyWindowMemory {
    double peakMiB = 0;
    double privateMiB = 0;
};
EmptyWindowMemory emptyWindowMemory();

}  // namespace pakto::bench
