/*
 * Passes presses and releases on to the input and keeps a stack of what is down. The input is
 * called first and the record changed after it, so a press that throws is not recorded. The
 * clean-up works the other way round: it takes each entry off before trying its release, so it
 * ends even if they all throw.
 */
#include "held_input.h"

#include <algorithm>

namespace pakto {

void HeldInput::press(Key key) { pressThing(key); }
void HeldInput::release(Key key) { releaseThing(key); }
void HeldInput::pressButton() { pressThing(LeftButton{}); }
void HeldInput::releaseButton() { releaseThing(LeftButton{}); }

ModifierSet HeldInput::modifiers() const {
    ModifierSet own = 0;
    for (const HeldThing& thing : held_)
        if (const Key* key = std::get_if<Key>(&thing)) own |= modifierOf(*key);
    return own;
}

void HeldInput::pressThing(const HeldThing& thing) {
    if (const Key* key = std::get_if<Key>(&thing))
        input_.pressKey(*key);
    else
        input_.pressLeftButton();
    held_.push_back(thing);
}

// A release that fails stays on the record, so the clean-up tries it once more.
void HeldInput::releaseThing(const HeldThing& thing) {
    sendRelease(thing);
    // Searching from the back drops the latest matching press: of Ctrl, Shift, Ctrl, the second
    // Ctrl goes.
    auto it = std::find(held_.rbegin(), held_.rend(), thing);
    if (it != held_.rend()) held_.erase(std::next(it).base());
}

void HeldInput::sendRelease(const HeldThing& thing) {
    if (const Key* key = std::get_if<Key>(&thing))
        input_.releaseKey(*key);
    else
        input_.releaseLeftButton();
}

void HeldInput::releaseAll() noexcept {
    while (!held_.empty()) {
        const HeldThing thing = held_.back();
        held_.pop_back();
        try {
            sendRelease(thing);
        } catch (...) {}
    }
}

}  // namespace pakto
