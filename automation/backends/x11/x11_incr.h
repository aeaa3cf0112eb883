#pragma once
// A selection too large for one property goes over in pieces (the INCR protocol of ICCCM 2.7.2): the
// owner puts an INCR property with the total size, and every time the requestor deletes the property
// the owner writes the next piece, ending with a piece of length zero. The requestor paces the
// transfer, so it lives across many events of the serving loop; and a transfer under way goes on to
// its end even after another application takes the clipboard, because the requestor asked while the
// text was still ours.

#include <X11/Xlib.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

class IncrTransfer {
public:
    IncrTransfer(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data,
                 std::size_t chunkSize);

    // Announces the transfer. The requestor's property changes must already be selected, or the
    // delete that asks for the first piece could pass unseen.
    void begin(Display* display, Atom incrAtom);
    // The requestor took the last piece; writes the next one. True once the empty last piece is out.
    bool onPropertyDeleted(Display* display);

    bool isFor(Window requestor, Atom property) const {
        return requestor == requestor_ && property == property_;
    }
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

}  // namespace pakto
