#include "x11_selection_owner.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "x11_property.h"

namespace pakto {

SelectionOwner::SelectionOwner(X11Connection& connection, std::size_t incrChunkSize, Settled settled, Cleared cleared,
                               Read read)
    : connection_(connection), settled_(std::move(settled)), cleared_(std::move(cleared)), read_(std::move(read)),
      transfers_(connection, connection.atom("INCR"), incrChunkSize) {
    // It exists to own the selection and to receive the time stamp.
    window_ = connection.createHiddenWindow();
    writeBytes(connection, window_, XA_WM_NAME, XA_STRING, "Pakto clipboard");
    clipboard_ = connection.atom("CLIPBOARD");
    targets_ = connection.atom("TARGETS");
    timestamp_ = connection.atom("TIMESTAMP");
    multiple_ = connection.atom("MULTIPLE");
    atomPair_ = connection.atom("ATOM_PAIR");
    timestampProbe_ = connection.atom("_PAKTO_TIMESTAMP");
}

// Sent as the serving ends, and gone with the connection's close; a refusal would say nothing more.
SelectionOwner::~SelectionOwner() {
    if (!connection_.lost()) xcb_destroy_window(connection_.xcb(), static_cast<xcb_window_t>(window_));
}

void SelectionOwner::beginOwnership(std::shared_ptr<const SelectionOffer> offer) {
    offered_ = std::move(offer);
    awaitingTimestamp_ = true;
    // Appending nothing changes nothing but still makes the server send a PropertyNotify, which
    // carries the server's time.
    xcb_change_property(connection_.xcb(), XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window_),
                        static_cast<xcb_atom_t>(timestampProbe_), XCB_ATOM_INTEGER, 8, 0, nullptr);
}

void SelectionOwner::takeOwnership(Time now) {
    awaitingTimestamp_ = false;
    xcb_set_selection_owner(connection_.xcb(), static_cast<xcb_window_t>(window_), static_cast<xcb_atom_t>(clipboard_),
                            static_cast<xcb_timestamp_t>(now));
    // The server ignores the request when another client took the selection with a later time, so
    // only asking back tells whether it worked.
    if (currentOwner() != window_) {
        owning_ = false;
        settled_(false);
        return;
    }
    owning_ = true;
    ownedSince_ = now;
    served_.clear();
    for (const OfferedTarget& target : *offered_) {
        served_.push_back({connection_.atom(target.name.c_str()), connection_.atom(target.type.c_str()), target.bytes});
    }
    offered_.reset();
    settled_(true);
}

// A refusal cannot tell who owns the selection; the selection is not the tool's then.
Window SelectionOwner::currentOwner() {
    xcb_connection_t* c = connection_.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, static_cast<xcb_atom_t>(clipboard_)), &refusal));
    connection_.dropRefusal(refusal);
    return reply ? static_cast<Window>(reply->owner) : None;
}

void SelectionOwner::release() {
    if (!owning_ || connection_.lost()) return;
    if (currentOwner() == window_) {
        xcb_set_selection_owner(connection_.xcb(), XCB_NONE, static_cast<xcb_atom_t>(clipboard_),
                                static_cast<xcb_timestamp_t>(ownedSince_));
    }
    forgetOffer();
}

void SelectionOwner::forgetOffer() {
    owning_ = false;
    served_.clear();
}

void SelectionOwner::handle(const xcb_generic_event_t& event) {
    switch (eventType(event)) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (change.window == window_ && change.atom == timestampProbe_ && awaitingTimestamp_)
                takeOwnership(change.time);
            break;
        }
        case XCB_SELECTION_REQUEST: answer(reinterpret_cast<const xcb_selection_request_event_t&>(event)); break;
        case XCB_SELECTION_CLEAR:
            // Another application copied something. Transfers under way keep their own share of the offer.
            if (reinterpret_cast<const xcb_selection_clear_event_t&>(event).selection == clipboard_) {
                forgetOffer();
                cleared_();
            }
            break;
        default: break;
    }
    transfers_.handle(event);
}

void SelectionOwner::answer(const xcb_selection_request_event_t& request) {
    // A request stamped before we took the selection was meant for the previous owner.
    bool forUs =
        owning_ && request.selection == clipboard_ && (request.time == XCB_CURRENT_TIME || request.time >= ownedSince_);
    // Clients older than ICCCM 2.0 send no property; the target's name serves then.
    Atom property = request.property != XCB_NONE ? request.property : request.target;
    Atom answered = None;
    if (forUs) {
        bool done = request.target == multiple_
                        ? request.property != XCB_NONE && convertMultiple(request.requestor, request.property)
                        : convert(request.requestor, request.target, property);
        if (done) answered = property;
    }
    notify(request, answered);
}

// Tells the requestor that its answer is in `property`, or that there is none (None). Sent
// unchecked, like the writes before it: a requestor gone meanwhile is refused in the event stream.
void SelectionOwner::notify(const xcb_selection_request_event_t& request, Atom property) {
    xcb_selection_notify_event_t reply{};
    reply.response_type = XCB_SELECTION_NOTIFY;
    reply.time = request.time;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.property = static_cast<xcb_atom_t>(property);
    // The protocol sends every event as 32 bytes, more than this one's own.
    char wire[32] = {};
    std::memcpy(wire, &reply, sizeof reply);
    xcb_send_event(connection_.xcb(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, wire);
}

bool SelectionOwner::convert(Window requestor, Atom target, Atom property) {
    if (target == targets_) {
        putTargets(requestor, property);
    } else if (target == timestamp_) {
        writeItems(connection_, requestor, property, XA_INTEGER, {static_cast<std::uint32_t>(ownedSince_)});
    } else if (const ServedTarget* offered = served(target)) {
        transfers_.send(requestor, property, offered->type, offered->bytes);
        read_();
    } else {
        return false;
    }
    return true;
}

const SelectionOwner::ServedTarget* SelectionOwner::served(Atom target) const {
    const auto found =
        std::find_if(served_.begin(), served_.end(), [&](const ServedTarget& t) { return t.target == target; });
    return found == served_.end() ? nullptr : &*found;
}

void SelectionOwner::putTargets(Window requestor, Atom property) {
    std::vector<std::uint32_t> list = {static_cast<std::uint32_t>(targets_), static_cast<std::uint32_t>(timestamp_),
                                       static_cast<std::uint32_t>(multiple_)};
    for (const ServedTarget& offered : served_) list.push_back(static_cast<std::uint32_t>(offered.target));
    writeItems(connection_, requestor, property, XA_ATOM, list);
}

// The requestor lists (target, property) pairs; each pair that cannot be converted gets None as its
// property, and the list is written back so the requestor can tell.
bool SelectionOwner::convertMultiple(Window requestor, Atom property) {
    const std::optional<PropertyValue> list = readProperty(connection_, requestor, property, false);
    if (!list || list->type != atomPair_ || list->format != 32) return false;
    std::vector<std::uint32_t> pairs = list->items32();
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        Atom target = static_cast<Atom>(pairs[i]);
        Atom into = static_cast<Atom>(pairs[i + 1]);
        if (target == multiple_ || into == None || !convert(requestor, target, into)) pairs[i + 1] = None;
    }
    writeItems(connection_, requestor, property, atomPair_, pairs);
    return true;
}

}  // namespace pakto
