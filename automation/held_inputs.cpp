#include "held_inputs.h"

#include <algorithm>

namespace pakto {

void HeldInputs::pressKey(Key key) {
    desktop_.pressKey(key);
    held_.push_back({false, key});
}

// A release that fails stays on the list, so the clean-up tries it once more.
void HeldInputs::releaseKey(Key key) {
    desktop_.releaseKey(key);
    auto it = std::find_if(held_.rbegin(), held_.rend(),
                           [key](const Held& h) { return !h.isButton && h.key == key; });
    if (it != held_.rend()) held_.erase(std::next(it).base());
}

void HeldInputs::pressLeftButton() {
    desktop_.pressLeftButton();
    held_.push_back({true, Key::Control});
}

void HeldInputs::releaseLeftButton() {
    desktop_.releaseLeftButton();
    auto it = std::find_if(held_.rbegin(), held_.rend(), [](const Held& h) { return h.isButton; });
    if (it != held_.rend()) held_.erase(std::next(it).base());
}

void HeldInputs::releaseAll() noexcept {
    // Only reached with something held when an error is already on its way: a second failure while
    // releasing must not replace it, so each release is tried and its own failure dropped.
    while (!held_.empty()) {
        Held h = held_.back();
        held_.pop_back();
        try {
            if (h.isButton)
                desktop_.releaseLeftButton();
            else
                desktop_.releaseKey(h.key);
        } catch (...) {
        }
    }
}

}  // namespace pakto
