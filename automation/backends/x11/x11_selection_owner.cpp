#include "x11_selection_owner.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "x11_property.h"

namespace pakto {

SelectionOwner::SelectionOwner(X11Connection& connection, std::size_t incrChunkSize, Settled settled, Cleared cleared,
                               Read read)
    : connection_(connection), settled_(std::move(settled)), cleared_(std::move(cleared)), read_(std::move(read)),
      transfers_(connection, connection.atom("INCR"), incrChunkSize) {
    Display* display = connection.display();
    // It exists to own the selection and to receive the time stamp.
    window_ = connection.createHiddenWindow();
    XStoreName(display, window_, "Pakto clipboard");
    clipboard_ = connection.atom("CLIPBOARD");
    targets_ = connection.atom("TARGETS");
    timestamp_ = connection.atom("TIMESTAMP");
    multiple_ = connection.atom("MULTIPLE");
    atomPair_ = connection.atom("ATOM_PAIR");
    timestampProbe_ = connection.atom("_PAKTO_TIMESTAMP");
}

SelectionOwner::~SelectionOwner() {
    if (!connection_.lost()) XDestroyWindow(connection_.display(), window_);
}

void SelectionOwner::beginOwnership(std::shared_ptr<const SelectionOffer> offer) {
    offered_ = std::move(offer);
    awaitingTimestamp_ = true;
    // Appending nothing changes nothing but still makes the server send a PropertyNotify, which
    // carries the server's time.
    XChangeProperty(connection_.display(), window_, timestampProbe_, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
}

void SelectionOwner::takeOwnership(Time now) {
    awaitingTimestamp_ = false;
    Display* display = connection_.display();
    XSetSelectionOwner(display, clipboard_, window_, now);
    // The server ignores the request when another client took the selection with a later time, so
    // only asking back tells whether it worked.
    if (XGetSelectionOwner(display, clipboard_) != window_) {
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

void SelectionOwner::release() {
    if (!owning_ || connection_.lost()) return;
    Display* display = connection_.display();
    if (XGetSelectionOwner(display, clipboard_) == window_) {
        XSetSelectionOwner(display, clipboard_, None, ownedSince_);
    }
    forgetOffer();
}

void SelectionOwner::forgetOffer() {
    owning_ = false;
    served_.clear();
}

void SelectionOwner::handle(XEvent& event) {
    switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.window == window_ && event.xproperty.atom == timestampProbe_ && awaitingTimestamp_)
                takeOwnership(event.xproperty.time);
            break;
        case SelectionRequest: answer(event.xselectionrequest); break;
        case SelectionClear:
            // Another application copied something. Transfers under way keep their own share of the offer.
            if (event.xselectionclear.selection == clipboard_) {
                forgetOffer();
                cleared_();
            }
            break;
        default: break;
    }
    transfers_.handle(event);
}

void SelectionOwner::answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;

    // A request stamped before we took the selection was meant for the previous owner.
    bool forUs =
        owning_ && request.selection == clipboard_ && (request.time == CurrentTime || request.time >= ownedSince_);
    // Clients older than ICCCM 2.0 send no property; the target's name serves then.
    Atom property = request.property != None ? request.property : request.target;
    if (forUs) {
        bool done = request.target == multiple_
                        ? request.property != None && convertMultiple(request.requestor, request.property)
                        : convert(request.requestor, request.target, property);
        if (done) reply.property = property;
    }
    XSendEvent(connection_.display(), request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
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
