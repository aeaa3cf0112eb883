#pragma once
// The checks that stop a batch before input could reach someone the user did not mean: the fail-safe
// corner (the user's own stop) and the focus guard (every key of a contact goes to the application
// its click brought forward). The input layer calls them before each call and between the steps of a
// pointer move, never between a key press and its release, so a stop never leaves a chord half done.
// Each check throws AutomationError with the kind the user is told.

#include <vector>

#include "desktop.h"

namespace pakto {

class SafetyGuard {
public:
    explicit SafetyGuard(Desktop& desktop) : desktop_(desktop) {}

    // Before a pointer move starts, between its steps, and before its click.
    void beforePointer();
    // Before the keys of a chord or a single press go out.
    void beforeKeys(const std::vector<Key>& keys);

    // From now on every key must go to the application that owns the active window now; the lock is
    // checked at once, so a click that brought no window or the tool itself forward stops there.
    void lockFocusToActiveApplication();
    // The end of a contact's turn: the next contact locks the focus afresh.
    void unlockFocus() { focusLocked_ = false; }

private:
    void checkFailSafe();
    void checkFocus();

    Desktop& desktop_;
    bool focusLocked_ = false;
    ApplicationId focusOwner_ = 0;
};

}  // namespace pakto
