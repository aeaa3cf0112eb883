#pragma once
// What the tool holds down, as the platform's codes, where a process that is dying can read it: in a
// signal handler, an unhandled-exception filter, a terminate handler or at exit, on any thread, while
// the batch's thread may be half-way through a press. So it is a fixed row of atomic slots: reading it
// takes no lock and allocates nothing, and a writer stopped anywhere leaves it whole. HeldInput keeps
// it beside its own list, in step with it.

#include <array>
#include <atomic>
#include <cstddef>

#include "synthetic_input.h"

namespace pakto {

class HeldCodes {
public:
    // More than the tool ever holds at once: a chord of two keys, or the button.
    static constexpr std::size_t kSlots = 8;
    using Snapshot = std::array<InputCode, kSlots>;

    // Takes the first free slot; a code with no free slot is not kept.
    void add(InputCode code) noexcept;
    // Frees the last slot that holds `code`.
    void remove(InputCode code) noexcept;
    // The codes held, in the order of their slots; returns how many.
    std::size_t read(Snapshot& codes) const noexcept;

    // From now on nothing more is to be pressed: the process is going.
    void seal() noexcept { sealed_.store(true); }
    bool sealed() const noexcept { return sealed_.load(); }

private:
    std::array<std::atomic<InputCode>, kSlots> slots_{};
    std::atomic<bool> sealed_{false};
};

static_assert(std::atomic<InputCode>::is_always_lock_free, "a dying process reads the slots with no lock");

}  // namespace pakto
