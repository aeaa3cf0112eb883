#include "held_message.h"

#include <algorithm>
#include <cstring>

namespace pakto {

HeldMessage messageOf(const HeldCodes& codes) noexcept {
    HeldMessage message;
    message.count = static_cast<std::uint32_t>(codes.read(message.codes));
    return message;
}

void HeldMessageReader::take(const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const std::size_t part = std::min(size, partial_.size() - partialSize_);
        std::memcpy(partial_.data() + partialSize_, bytes, part);
        partialSize_ += part;
        bytes += part;
        size -= part;
        if (partialSize_ < partial_.size()) return;
        HeldMessage message;
        std::memcpy(&message, partial_.data(), sizeof message);
        partialSize_ = 0;
        // A count beyond the slots is no message of the tool's: it is not believed.
        if (message.count <= HeldCodes::kSlots) held_ = message;
    }
}

}  // namespace pakto
