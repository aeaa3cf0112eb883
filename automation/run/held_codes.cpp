/*
 * Changes each slot by a single compare-and-swap, with 0 marking a free one.
 */
#include "held_codes.h"

namespace pakto {

void HeldCodes::add(InputCode code) noexcept {
    for (std::atomic<InputCode>& slot : slots_) {
        // Set anew for each slot, since a failed exchange overwrites it with the slot's code.
        InputCode free = 0;
        if (slot.compare_exchange_strong(free, code)) return;
    }
}

void HeldCodes::remove(InputCode code) noexcept {
    // With 5, 7, 5 held, removing 5 frees the third slot.
    for (std::size_t i = kSlots; i-- > 0;) {
        InputCode held = code;
        if (slots_[i].compare_exchange_strong(held, 0)) return;
    }
}

std::size_t HeldCodes::read(Snapshot& codes) const noexcept {
    std::size_t count = 0;
    for (const std::atomic<InputCode>& slot : slots_) {
        const InputCode code = slot.load();
        if (code != 0) codes[count++] = code;
    }
    return count;
}

}  // namespace pakto
