#pragma once
// Whether this desktop can take the tool's work at all, asked before a batch's first step.

namespace pakto {

class ReadyCheck {
public:
    virtual ~ReadyCheck() = default;

    // Throws AutomationError when input cannot be synthesized or the clipboard cannot be served here.
    virtual void checkInputAndClipboard() = 0;
};

}  // namespace pakto
