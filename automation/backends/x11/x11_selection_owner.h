#pragma once
// Owns the CLIPBOARD selection for one offer (a text or a file, x11_selection_offer.h) and answers the
// requests of pasting applications. Runs on the clipboard's serving thread with that thread's own
// connection; nothing here is shared. Its events, and the refusals of what it sends to requestors,
// come from that connection's event stream: a request to a requestor is never waited for, so a
// requestor that vanished holds up no one.
//
// Answers TARGETS, TIMESTAMP, the offer's own targets, and MULTIPLE as a list of those. Every other
// target is refused.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x11_connection.h"
#include "x11_incr.h"
#include "x11_selection_offer.h"

namespace pakto {

class SelectionOwner {
public:
    // Called once the server settled a beginOwnership: whether the tool owns the selection now, or
    // another client took it with a later time.
    using Settled = std::function<void(bool owned)>;
    // Called when another client took the selection from the tool.
    using Cleared = std::function<void()>;
    // Called as a requestor is handed what is on offer (not its targets or time stamp): someone pastes.
    using Read = std::function<void()>;

    // Offers longer than `incrChunkSize` go over in pieces of that size.
    SelectionOwner(X11Connection& connection, std::size_t incrChunkSize, Settled settled, Cleared cleared, Read read);
    ~SelectionOwner();
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    // Asks the server for the current time (ICCCM 2.1: a selection must be taken with a real time
    // stamp, never CurrentTime, so that requests and clears can be ordered against it); the
    // selection is taken when the answer arrives as an event.
    void beginOwnership(std::shared_ptr<const SelectionOffer> offer);
    // An event or a refusal of the serving connection.
    void handle(const xcb_generic_event_t& event);
    // The transfers in pieces under way, driven by the same events.
    IncrTransfers& transfers() { return transfers_; }
    // Gives up the selection if this process still holds it; returns once the server has handled that.
    void release();
    // The window that owns the selection while the tool does.
    Window window() const { return window_; }

private:
    void takeOwnership(Time now);
    Window currentOwner();
    void answer(const xcb_selection_request_event_t& request);
    void notify(const xcb_selection_request_event_t& request, Atom property);
    bool convert(Window requestor, Atom target, Atom property);
    bool convertMultiple(Window requestor, Atom property);
    void putTargets(Window requestor, Atom property);

    X11Connection& connection_;
    Settled settled_;
    Cleared cleared_;
    Read read_;
    Window window_ = None;

    // A target of the offer, its atoms interned on this thread's connection.
    struct ServedTarget {
        Atom target;
        Atom type;
        std::shared_ptr<const std::string> bytes;
    };
    const ServedTarget* served(Atom target) const;
    void forgetOffer();

    Atom clipboard_, targets_, timestamp_, multiple_, atomPair_, timestampProbe_;

    bool awaitingTimestamp_ = false;
    std::shared_ptr<const SelectionOffer> offered_;  // while the time stamp is on its way

    bool owning_ = false;
    Time ownedSince_ = CurrentTime;
    std::vector<ServedTarget> served_;

    IncrTransfers transfers_;
};

}  // namespace pakto
