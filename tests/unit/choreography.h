#pragma once
// The reference choreography of the client operations, written out step by step with its times, and
// a way to render a recording in the same form, so a test compares whole sequences in one assertion.

#include <string>
#include <vector>

#include "automation_context.h"
#include "myfuction.h"
#include "recording_desktop.h"

namespace pakto::test {

using Timeline = std::vector<std::string>;

// A recording desktop and the automation made over it, which a test hands to the operations and to
// runBatch.
struct RecordingContext {
    RecordingDesktop desktop;
    AutomationContext automation{desktop};
};

// "0.900 down Ctrl": the virtual time in seconds and the event. A run of pointer moves is shown by its
// last position alone; the path itself is checked separately.
Timeline render(const std::vector<RecordedEvent>& events);

// Bringing the client forward and opening a contact's chat, starting at `t0` seconds: 2.1 s, and `held`
// seconds more from the Enter on, when a late read of the paste held it.
Timeline forwardAndSearch(double t0, const std::string& contact, double held = 0);
// Sending one outgoing text, starting at `t0` seconds: 0.8 s, and `held` seconds more from the Ctrl+Enter
// on.
Timeline sendMessage(double t0, const std::string& text, double held = 0);

Timeline concat(std::initializer_list<Timeline> parts);

}  // namespace pakto::test
