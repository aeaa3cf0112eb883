#pragma once
// The raw events that the tool's own input brings back. Every event that XTEST makes, the server also
// sends as a raw event to whoever watches the devices, the tool's own watch included, and it sends
// them in the order the requests came. So the watch's queue holds the tool's own events in the order
// they were sent, with whatever the user did in between. The echoes of a device are matched against
// what the tool sent, in order: what matches is the tool's own, and any event beyond them (a key of
// the user's, another program typing through XTEST too, the pointer moved by hand) is left over and
// counted as input, whichever of two same events came first.

#include <cstddef>
#include <deque>

namespace pakto {

// A raw event as the watch receives it: its XInput2 type and its detail (the key code or the button;
// 0 for a motion).
struct RawInput {
    int type = 0;
    int detail = 0;
    bool operator==(const RawInput& other) const { return type == other.type && detail == other.detail; }
};

class X11InputEchoes {
public:
    // The tool sent this event.
    void sent(RawInput event);
    // Whether `event` is the echo of the first own event still unmatched. Only that one can be: an own
    // event that never came back (a request the server dropped) leaves every later own event counted
    // as input, never another program's event taken for the tool's own.
    bool isEcho(RawInput event);
    bool awaiting() const { return !expected_.empty(); }
    // After a round trip on the watch's connection every echo has arrived: what is still awaited never
    // will, and is forgotten.
    void forget() { expected_.clear(); }

private:
    // More than any look leaves unmatched; beyond it the oldest is dropped.
    static constexpr std::size_t kMostAwaited = 256;
    std::deque<RawInput> expected_;
};

}  // namespace pakto
