#pragma once
// The one place where steps become input. Before each step that reaches the desktop or takes time, and
// before every key press inside a chord, it reads the user's request to stop (the window's button, Esc
// anywhere) and asks the safety guard; between the moves of a glide too. Every wait listens for the
// stop while it lasts and ends as soon as one is asked for; while a chord holds keys it asks the guard's
// polled checks too. A chord cut short lets go of what it holds at once, last pressed first, and presses
// nothing more. What is held belongs to HeldInput, when a wait ends to the timeline.

#include <optional>
#include <string>

#include "automation_error.h"
#include "batch_start.h"
#include "clipboard.h"
#include "clock.h"
#include "input_watch.h"
#include "monitor_info.h"
#include "pasted.h"
#include "ready_check.h"
#include "synthetic_input.h"
#include "step.h"

namespace pakto {

class HeldInput;
class SafetyGuard;
class StopRequest;
class WaitTimeline;

// Sees each step as the executor finishes it: what a batch's progress is counted from.
class StepObserver {
public:
    virtual ~StepObserver() = default;
    // `planned` is the time the choreography gives the step (with the pause that ends it), `elapsed`
    // the time since the batch began.
    virtual void stepDone(Duration planned, Duration elapsed) = 0;
    // The batch is held until the client reads a pasted text: called as the wait begins and now and
    // then while it lasts, with the time since the batch began. The wait is no fixed time of the
    // choreography, so the time left stays what it was, and the next stepDone ends the wait.
    virtual void waitingForPasteRead(Duration) {}
};

class StepExecutor {
public:
    // What of the desktop the executor reaches itself: every role but the windows, which are the
    // guard's to read. Keys and the button go out through HeldInput, the waits' deadlines come from the
    // timeline.
    struct Roles {
        ReadyCheck& ready;
        SyntheticInput& input;
        Clipboard& clipboard;
        Clock& clock;
        MonitorInfo& monitors;
        InputWatch& watch;
    };

    StepExecutor(const Roles& desktop, WaitTimeline& timeline, HeldInput& held, SafetyGuard& guard)
        : ready_(desktop.ready), input_(desktop.input), clipboard_(desktop.clipboard), clock_(desktop.clock),
          monitors_(desktop.monitors), watch_(desktop.watch), timeline_(timeline), held_(held), guard_(guard) {}

    // From the user's input that started the batch: an Esc pressed from then on stops the batch, however
    // long the batch and this call took to come; one pressed before does not count.
    void listenForEscape(const BatchStart& start) noexcept;
    // Before a batch's first step: throws NotReady when the desktop cannot take input, CornerAtStart
    // when the pointer already sat in a corner at the start (FailSafe when a click started the batch,
    // as the pointer went there since). An Esc pressed before now does not count, unless the batch
    // listened for it since the input that started it.
    void checkBatchStart();
    // Whom to tell of each step, and which request to stop to read, until detach; the batch's time
    // is counted from now.
    void attach(StepObserver* observer, const StopRequest* stop);
    void detach();

    // Runs the steps in order; throws AutomationError at the first that may not go out, and
    // std::logic_error for a wait for a paste's read with no paste gone out before it.
    void run(const Steps& steps) { run(steps.begin(), steps.end()); }
    void run(Steps::const_iterator first, Steps::const_iterator last);
    // The end of a contact's turn: the next contact locks the focus afresh, and no watch carries over.
    void endContactTurn();
    // What may sit in the client unsent, a text or a file: a chord went out after its clipboard write and
    // the key that acts on it did not; nothing when no paste may. After a stop the user must clear it
    // there, or the next batch would send it joined to its own text.
    const std::optional<Pasted>& possiblyUnsentPaste() const { return possiblyUnsentPaste_; }

private:
    void runStep(const Step& step);
    void checkStopRequest();
    // The user's stop, if one was asked for since the last look; a look that fails answers its failure.
    std::optional<AutomationError> stopAsked();
    void wait(Duration d);
    void waitHolding(Duration d);
    std::optional<AutomationError> waitListening(Duration d, bool holding);
    // Sleeps toward `deadline`, looking for the stop; ends as it hears one, and returns it.
    std::optional<AutomationError> sleepListening(TimePoint deadline, bool holding);
    void glideTo(Point to, Duration over);
    void clickAt(Point to, Duration over);
    // The last Paste, from its chord until the step that awaits its read.
    struct PasteInFlight {
        Pasted pasted;
        std::optional<TimePoint> keyDown;  // when its V went down
        std::optional<TimePoint> keyUp;    // when its V was let go
    };

    // `paste` (may be null) hears when the chord's acting key went down and was let go.
    void chord(const std::vector<Key>& keys, Duration interval, PasteInFlight* paste = nullptr);
    void paste(const Paste& step);
    void awaitPasteRead(Duration untilNextKey);
    std::optional<TimePoint> clientReadOf(const PasteInFlight& paste);
    void checkStopAwaitingRead(const Pasted& pasted);
    void checkFile(const std::string& utf8Path);
    void writeClipboard(const Pasted& pasted);
    void reportDone(Duration planned);
    void reportWaiting();

    ReadyCheck& ready_;
    SyntheticInput& input_;
    Clipboard& clipboard_;
    Clock& clock_;
    MonitorInfo& monitors_;
    InputWatch& watch_;
    WaitTimeline& timeline_;
    HeldInput& held_;
    SafetyGuard& guard_;
    StepObserver* observer_ = nullptr;
    const StopRequest* stop_ = nullptr;
    TimePoint attachedAt_{};
    std::optional<Pasted> possiblyUnsentPaste_;
    bool listeningForEscape_ = false;
    bool startedByClick_ = false;  // told by listenForEscape, for the next checkBatchStart
    std::optional<PasteInFlight> paste_;
    // A stop that a wait with nothing held heard, thrown at the next look: a pause ends the step that
    // went out before it, and the operation still counts that step as done.
    std::optional<AutomationError> keptForNextLook_;
};

// How long the client may take to read a pasted text after its Ctrl+V before the batch stops: far
// beyond a busy client's moment, short enough that the user is not left wondering.
constexpr Duration kPasteReadLimit = std::chrono::seconds(10);
// How often the executor looks for the read while it waits, and tells the window it still waits.
constexpr Duration kPasteReadPoll = std::chrono::milliseconds(5);
constexpr Duration kPasteWaitReport = std::chrono::milliseconds(250);

// How often a wait looks for the user's stop. While a chord holds keys, the stop and the guard's polled
// checks are read so often that the keys are let go of within milliseconds; with nothing held, often
// enough that the box follows the stop at once, and seldom enough to cost nothing. Where the desktop's
// naps wake at input and at the stop request, these are the least time between two looks instead: a
// pointer that moves all through a wait costs no more looks than polling did.
constexpr Duration kHeldLook = std::chrono::milliseconds(5);
constexpr Duration kFreeLook = std::chrono::milliseconds(50);

// Step of a pointer move: fine enough to look like a hand, coarse enough to keep the wait error low.
constexpr Duration kPointerStep = std::chrono::milliseconds(20);

}  // namespace pakto
