#pragma once
// The one place where steps become input. Before each step that reaches the desktop or takes time, and
// before every key press inside a chord, it reads the user's request to stop (the window's button, Esc
// anywhere) and asks the safety guard; between the moves of a glide too. A chord cut short lets go of
// what it holds, last pressed first, and presses nothing more; one whose acting key is down only
// releases its keys. What is held belongs to HeldInput, when a wait ends to the timeline.

#include "desktop.h"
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
    // `planned` is the time the choreography gives the step, `elapsed` the time since the batch began.
    virtual void stepDone(Duration planned, Duration elapsed) = 0;
};

class StepExecutor {
public:
    StepExecutor(Desktop& desktop, WaitTimeline& timeline, HeldInput& held, SafetyGuard& guard)
        : desktop_(desktop), timeline_(timeline), held_(held), guard_(guard) {}

    // The pause that follows every glide, chord and key: the one-time set-up of the input layer.
    void setPause(Duration pause) { pause_ = pause; }

    // Before a batch's first step: throws NotReady when the desktop cannot take input, CornerAtStart
    // when the pointer already sits in a corner. An Esc pressed before now does not count.
    void checkReady();
    // Whom to tell of each step, and which request to stop to read, until detach; the batch's time
    // is counted from now.
    void attach(StepObserver* observer, const StopRequest* stop);
    void detach();

    // Runs the steps in order; throws AutomationError at the first that may not go out.
    void run(const Steps& steps);
    // The end of a contact's turn: the next contact locks the focus afresh, and no watch carries over.
    void endContactTurn();
    // Whether a paste may sit in the client unsent: a chord went out after the clipboard write and the
    // key that acts on it did not. After a stop the user must clear it there, or the next batch would
    // send it joined to its own text.
    bool pasteMayBePending() const { return pasteMayBePending_; }

    // The time the choreography gives a step: its waits and the pause after it.
    Duration plannedDuration(const Step& step) const;
    Duration plannedDuration(const Steps& steps) const;

private:
    void runStep(const Step& step);
    void checkStopRequest();
    void glideTo(Point to, Duration over);
    void clickAt(Point to, Duration over);
    void chord(const std::vector<Key>& keys, Duration interval);

    Desktop& desktop_;
    WaitTimeline& timeline_;
    HeldInput& held_;
    SafetyGuard& guard_;
    Duration pause_{0};
    StepObserver* observer_ = nullptr;
    const StopRequest* stop_ = nullptr;
    TimePoint attachedAt_{};
    bool pasteMayBePending_ = false;
};

// Step of a pointer move: fine enough to look like a hand, coarse enough to keep the wait error low.
constexpr Duration kPointerStep = std::chrono::milliseconds(20);

}  // namespace pakto
