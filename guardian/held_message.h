#pragma once
// What the tool tells its guardian: after every press and release, the whole list of what it holds,
// as one message of fixed size. A message is the whole state, so a guardian that missed some, or a
// tool that had to drop some while the guardian did not read, is right again with the next one.
// Shared by the tool's side (process/guardian_link_*.cpp) and the guardian (guardian/).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "held_codes.h"

namespace pakto {

struct HeldMessage {
    std::uint32_t count = 0;
    HeldCodes::Snapshot codes{};
};
static_assert(sizeof(HeldMessage) == 4 + 4 * HeldCodes::kSlots, "a message has no padding");

HeldMessage messageOf(const HeldCodes& codes) noexcept;

// The guardian's side: bytes in, as they come, and the last whole message read.
class HeldMessageReader {
public:
    void take(const char* bytes, std::size_t size) noexcept;
    const HeldMessage& held() const { return held_; }

private:
    std::array<char, sizeof(HeldMessage)> partial_{};
    std::size_t partialSize_ = 0;
    HeldMessage held_;
};

// The tool's side: the newest message goes out whole or, when the guardian has not read enough, is
// kept with what remains of one begun, to go on at the next change; nothing waits and nothing is
// allocated. `write` takes bytes and returns how many went, or a negative number for a guardian gone.
class HeldMessageWriter {
public:
    enum class Sent { All, Later, Gone };

    template <class Write>
    Sent send(const HeldMessage& message, Write&& write) noexcept;

private:
    template <class Write>
    bool writeRest(Write&& write) noexcept;

    std::array<char, sizeof(HeldMessage)> rest_{};
    std::size_t restStart_ = 0;
    std::size_t restEnd_ = 0;
    bool gone_ = false;
};

template <class Write>
bool HeldMessageWriter::writeRest(Write&& write) noexcept {
    while (restStart_ < restEnd_) {
        const long went = write(rest_.data() + restStart_, restEnd_ - restStart_);
        if (went < 0) gone_ = true;
        if (went <= 0) return false;
        restStart_ += static_cast<std::size_t>(went);
    }
    return true;
}

// A message begun is finished before the next begins, so the guardian never reads half of one.
template <class Write>
HeldMessageWriter::Sent HeldMessageWriter::send(const HeldMessage& message, Write&& write) noexcept {
    if (gone_) return Sent::Gone;
    if (!writeRest(write)) return gone_ ? Sent::Gone : Sent::Later;
    const char* bytes = reinterpret_cast<const char*>(&message);
    std::copy(bytes, bytes + sizeof message, rest_.begin());
    restStart_ = 0;
    restEnd_ = sizeof message;
    if (writeRest(write)) return Sent::All;
    return gone_ ? Sent::Gone : Sent::Later;
}

}  // namespace pakto
