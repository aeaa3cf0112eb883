#pragma once
// A selection too large for one property goes over in pieces (the INCR protocol of ICCCM 2.7.2): the
// owner puts an INCR property with the total size, and every time the requestor deletes the property
// the owner writes the next piece, ending with a piece of length zero. Both halves live here: the
// owner's table of transfers under way, and the requestor's joining of the pieces it takes.
//
// The requestor paces the transfer, so on the owner's side it lives across many events of the
// serving loop; and a transfer under way goes on to its end even after another application takes
// the clipboard, because the requestor asked while the text was still ours.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "x11_connection.h"
#include "x11_property.h"

namespace pakto {

// The pieces of one text: each at most `chunkSize` bytes, then one empty piece, then nothing.
class IncrChunks {
public:
    IncrChunks(std::shared_ptr<const std::string> data, std::size_t chunkSize);
    std::optional<std::string_view> next();
    std::size_t totalSize() const { return data_->size(); }

private:
    std::shared_ptr<const std::string> data_;
    std::size_t chunkSize_;
    std::size_t offset_ = 0;
    bool endSent_ = false;
};

// One text on its way to one requestor's property.
class IncrTransfer {
public:
    IncrTransfer(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data,
                 std::size_t chunkSize);

    // Announces the transfer. The requestor's property changes must already be selected, or the
    // delete that asks for the first piece could pass unseen.
    void begin(X11Connection& connection, Atom incrAtom);
    // Whether the event is the requestor deleting the property: taking a piece, asking for the next.
    bool asksForNextPiece(const xcb_generic_event_t& event) const;
    // Writes the next piece. True once the empty last piece is out.
    bool onPropertyDeleted(X11Connection& connection);

    bool isFor(Window requestor, Atom property) const { return requestor == requestor_ && property == property_; }
    Window requestor() const { return requestor_; }
    // A requestor that stops deleting the property (it hung, or forgot) must not hold the text and
    // the serving loop's attention forever.
    bool idleSince(std::chrono::steady_clock::time_point t) const { return lastProgress_ < t; }

private:
    Window requestor_;
    Atom property_;
    Atom type_;
    IncrChunks chunks_;
    std::chrono::steady_clock::time_point lastProgress_;
};

// The owner's side: writes a text into a requestor's property, whole when it fits one piece and
// otherwise as a transfer that the following events drive.
class IncrTransfers {
public:
    // `chunkSize`: the largest piece, and the largest text written whole.
    IncrTransfers(X11Connection& connection, Atom incrAtom, std::size_t chunkSize);

    void send(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> bytes);
    // A requestor's deletes ask for the next piece; a requestor that went away ends its transfers,
    // whether the server told of its window's end or refused a request made to that window.
    void handle(const xcb_generic_event_t& event);
    void dropIdleTransfers();
    bool anyUnderWay() const { return !underWay_.empty(); }

private:
    void dropTransfersHitBy(const xcb_generic_error_t& refusal);
    void forget(Window requestor);
    void finish(std::vector<IncrTransfer>::iterator it);
    void watch(Window requestor, std::uint32_t eventMask);

    X11Connection& connection_;
    Atom incr_;
    std::size_t chunkSize_;
    std::vector<IncrTransfer> underWay_;
};

// The requestor's side: the pieces taken from the property, joined in order until the empty one.
class IncrReceipt {
public:
    enum class Step { More, Done, Refused };

    // `largest`: the most bytes accepted in all.
    explicit IncrReceipt(std::size_t largest);
    // Refused for a piece that is not 8-bit text, of another type than the first piece, or one that
    // makes the text larger than `largest`.
    Step add(const PropertyValue& piece);
    std::string take() { return std::move(text_); }

private:
    std::size_t largest_;
    Atom type_ = None;
    std::string text_;
};

}  // namespace pakto
