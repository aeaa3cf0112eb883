#include "x11_incr.h"

#include <algorithm>
#include <utility>

namespace pakto {

IncrChunks::IncrChunks(std::shared_ptr<const std::string> data, std::size_t chunkSize)
    : data_(std::move(data)), chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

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

IncrTransfer::IncrTransfer(Window requestor, Atom property, Atom type,
                           std::shared_ptr<const std::string> data, std::size_t chunkSize)
    : requestor_(requestor),
      property_(property),
      type_(type),
      chunks_(std::move(data), chunkSize),
      lastProgress_(std::chrono::steady_clock::now()) {}

void IncrTransfer::begin(Display* display, Atom incrAtom) {
    // The size is a lower bound by the protocol; here it is exact.
    long size = static_cast<long>(chunks_.totalSize());
    XChangeProperty(display, requestor_, property_, incrAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
}

bool IncrTransfer::onPropertyDeleted(Display* display) {
    std::optional<std::string_view> piece = chunks_.next();
    if (!piece) return true;
    lastProgress_ = std::chrono::steady_clock::now();
    XChangeProperty(display, requestor_, property_, type_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(piece->data()), static_cast<int>(piece->size()));
    return piece->empty();
}

}  // namespace pakto
