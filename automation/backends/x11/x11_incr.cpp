/*
 * Moves a text too large for one property between clients, with the sending table and the
 * receiving joiner both driven from outside. A send either writes the text at once or records a
 * transfer and announces it; after that, data moves only when the owner's event loop passes events
 * to handle. Each delete of the property pulls one piece from the transfer's chunk reader, and the
 * empty piece ends it. A transfer also leaves the table when its window goes, when a request
 * naming that window is refused, when a new send takes over its property, or when it idles too
 * long.
 */
#include "x11_incr.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace pakto {

namespace {

// Counted from the last piece written, not from the start, so a long transfer that keeps moving is
// never cut off.
constexpr auto kIdleTransferLimit = std::chrono::seconds(30);

}  // namespace

// A chunk size of zero is raised to one: a zero-length first piece would read as the end of the
// text.
IncrChunks::IncrChunks(std::shared_ptr<const std::string> data, std::size_t chunkSize)
    : data_(std::move(data)), chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

// Ten bytes with a chunk size of 4 come out as 4, 4 and 2 bytes, then an empty view, then nullopt.
// The views point into the shared text, so they hold only while something keeps it alive.
std::optional<std::string_view> IncrChunks::next() {
    if (offset_ < data_->size()) {
        std::size_t length = std::min(chunkSize_, data_->size() - offset_);
        std::string_view piece(data_->data() + offset_, length);
        offset_ += length;
        return piece;
    }
    if (endSent_) return std::nullopt;
    endSent_ = true;
    return std::string_view();
}

IncrTransfer::IncrTransfer(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data,
                           std::size_t chunkSize)
    : requestor_(requestor), property_(property), type_(type), chunks_(std::move(data), chunkSize),
      lastProgress_(std::chrono::steady_clock::now()) {}

void IncrTransfer::begin(X11Connection& connection, Atom incrAtom) {
    // The size is a lower bound by the protocol; here it is exact.
    writeItems(connection, requestor_, property_, incrAtom, {static_cast<std::uint32_t>(chunks_.totalSize())});
}

bool IncrTransfer::asksForNextPiece(const xcb_generic_event_t& event) const {
    return isPropertyChange(event, requestor_, property_, XCB_PROPERTY_DELETE);
}

// True comes with the write of the empty piece itself, so the transfer ends without waiting for
// the requestor to delete that one.
bool IncrTransfer::onPropertyDeleted(X11Connection& connection) {
    std::optional<std::string_view> piece = chunks_.next();
    if (!piece) return true;
    lastProgress_ = std::chrono::steady_clock::now();
    writeBytes(connection, requestor_, property_, type_, *piece);
    return piece->empty();
}

IncrTransfers::IncrTransfers(X11Connection& connection, Atom incrAtom, std::size_t chunkSize)
    : connection_(connection), incr_(incrAtom), chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

void IncrTransfers::send(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> bytes) {
    if (bytes->size() <= chunkSize_) {
        writeBytes(connection_, requestor, property, type, *bytes);
        return;
    }
    // A new request on the same property replaces one the requestor gave up on.
    underWay_.erase(std::remove_if(underWay_.begin(), underWay_.end(),
                                   [&](const IncrTransfer& t) { return t.isFor(requestor, property); }),
                    underWay_.end());
    // The structure mask brings the DestroyNotify that handle turns into forget. Selecting again
    // for a window with another transfer sets the same mask.
    watch(requestor, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    underWay_.emplace_back(requestor, property, type, std::move(bytes), chunkSize_);
    underWay_.back().begin(connection_, incr_);
}

void IncrTransfers::handle(const xcb_generic_event_t& event) {
    // Type 0 marks an error packet, which has another layout than an event, so it is sorted out
    // first.
    if (eventType(event) == 0) {
        dropTransfersHitBy(reinterpret_cast<const xcb_generic_error_t&>(event));
        return;
    }
    if (eventType(event) == XCB_DESTROY_NOTIFY) {
        forget(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        return;
    }
    // At most one transfer can match, as send keeps a single one per window and property.
    auto it = std::find_if(underWay_.begin(), underWay_.end(),
                           [&](const IncrTransfer& t) { return t.asksForNextPiece(event); });
    if (it != underWay_.end() && it->onPropertyDeleted(connection_)) finish(it);
}

void IncrTransfers::finish(std::vector<IncrTransfer>::iterator it) {
    // Copied out first, because the erase invalidates the iterator. The event mask is shared by
    // all transfers to the window, so it is cleared only after the last: otherwise the others
    // would miss their deletes.
    Window requestor = it->requestor();
    underWay_.erase(it);
    bool stillServed = std::any_of(underWay_.begin(), underWay_.end(),
                                   [requestor](const IncrTransfer& t) { return t.requestor() == requestor; });
    if (!stillServed) watch(requestor, XCB_EVENT_MASK_NO_EVENT);
}

// Only this client's event mask on the requestor's window changes; the requestor's own stays. Sent
// unchecked, as the writes to that window are: a requestor gone meanwhile is refused in the event
// stream, and that refusal ends its transfers.
void IncrTransfers::watch(Window requestor, std::uint32_t eventMask) {
    xcb_change_window_attributes(connection_.xcb(), static_cast<xcb_window_t>(requestor), XCB_CW_EVENT_MASK,
                                 &eventMask);
}

void IncrTransfers::forget(Window requestor) {
    underWay_.erase(std::remove_if(underWay_.begin(), underWay_.end(),
                                   [requestor](const IncrTransfer& t) { return t.requestor() == requestor; }),
                    underWay_.end());
}

// A request to a requestor's window is refused when the window is gone; the refusal names the window.
void IncrTransfers::dropTransfersHitBy(const xcb_generic_error_t& refusal) { forget(refusal.resource_id); }

void IncrTransfers::dropIdleTransfers() {
    auto limit = std::chrono::steady_clock::now() - kIdleTransferLimit;
    underWay_.erase(
        std::remove_if(underWay_.begin(), underWay_.end(), [&](const IncrTransfer& t) { return t.idleSince(limit); }),
        underWay_.end());
}

IncrReceipt::IncrReceipt(std::size_t largest) : largest_(largest) {}

IncrReceipt::Step IncrReceipt::add(const PropertyValue& piece) {
    if (type_ == None) type_ = piece.type;
    // The subtraction cannot wrap, as the joined text never exceeds the limit. With a limit of 10
    // and 8 bytes held, a piece of 2 is taken and one of 3 refused. The closing empty piece must
    // pass the same type and format checks.
    if (piece.type != type_ || piece.format != 8 || piece.bytes.size() > largest_ - text_.size()) return Step::Refused;
    if (piece.bytes.empty()) return Step::Done;
    text_ += piece.bytes;
    return Step::More;
}

}  // namespace pakto
