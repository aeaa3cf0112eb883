#pragma once
// Everything the automation keeps while the tool runs, in one object that its owner (the tool's main,
// a test) makes over a desktop that outlives it: the step executor and the three things it answers to,
// the record of held input, the timeline of the waits and the safety guard. Going away, it lets go of
// anything still held, so no key stays down whichever way the tool ends. Each part gets only the roles
// of the desktop it uses.

#include "desktop.h"
#include "held_input.h"
#include "safety_guard.h"
#include "step_executor.h"
#include "wait_timeline.h"

namespace pakto {

class AutomationContext {
public:
    explicit AutomationContext(Desktop& desktop)
        : desktop_(desktop), timeline_(desktop), held_(desktop),
          guard_({desktop, desktop, desktop, desktop, desktop, desktop}, held_),
          executor_({desktop, desktop, desktop, desktop, desktop, desktop}, timeline_, held_, guard_) {}
    AutomationContext(const AutomationContext&) = delete;
    AutomationContext& operator=(const AutomationContext&) = delete;

    Desktop& desktop() { return desktop_; }
    WaitTimeline& timeline() { return timeline_; }
    HeldInput& held() { return held_; }
    SafetyGuard& guard() { return guard_; }
    StepExecutor& executor() { return executor_; }

private:
    Desktop& desktop_;
    WaitTimeline timeline_;
    HeldInput held_;
    SafetyGuard guard_;
    StepExecutor executor_;
};

}  // namespace pakto
