#include "held_input.h"

#include <algorithm>

namespace pakto {

void HeldInput::press(Key key) { pressThing(key); }
void HeldInput::release(Key key) { releaseThing(key); }
void HeldInput::pressButton() { pressThing(LeftButton{}); }
void HeldInput::releaseButton() { releaseThing(LeftButton{}); }

ModifierSet HeldInput::modifiers() const {
    ModifierSet own = 0;
    for (const Held& held : held_)
        if (const Key* key = std::get_if<Key>(&held.first)) own |= modifierHeldBy(*key);
    return own;
}

// Once the process is going (the codes sealed) nothing more is pressed: a press sent after the dying path's release
// would stay down. The seal is read after the code is on the record, so a press that passes it is one that release
// sees. A press that fails comes off the record again, as if it had never been sent.
void HeldInput::pressThing(const HeldThing& thing) {
    const InputCode code = codeOf(thing);
    note(code);
    if (codes_.sealed()) {
        forget(code);
        return;
    }
    try {
        sendPress(thing);
    } catch (...) {
        forget(code);
        throw;
    }
    held_.push_back({thing, code});
}

// A release that fails stays on the record, so the clean-up tries it once more.
void HeldInput::releaseThing(const HeldThing& thing) {
    sendRelease(thing);
    auto it = std::find_if(held_.rbegin(), held_.rend(), [&](const Held& held) { return held.first == thing; });
    if (it == held_.rend()) return;
    const InputCode code = it->second;
    held_.erase(std::next(it).base());
    forget(code);
}

InputCode HeldInput::codeOf(const HeldThing& thing) {
    if (const Key* key = std::get_if<Key>(&thing)) return input_.codeOf(*key);
    return input_.codeOfLeftButton();
}

void HeldInput::sendPress(const HeldThing& thing) {
    if (const Key* key = std::get_if<Key>(&thing))
        input_.pressKey(*key);
    else
        input_.pressLeftButton();
}

void HeldInput::note(InputCode code) {
    codes_.add(code);
    if (watcher_) watcher_->heldChanged(codes_);
}

void HeldInput::forget(InputCode code) {
    codes_.remove(code);
    if (watcher_) watcher_->heldChanged(codes_);
}

void HeldInput::sendRelease(const HeldThing& thing) {
    if (const Key* key = std::get_if<Key>(&thing))
        input_.releaseKey(*key);
    else
        input_.releaseLeftButton();
}

void HeldInput::releaseAll() noexcept {
    while (!held_.empty()) {
        const Held held = held_.back();
        held_.pop_back();
        try {
            sendRelease(held.first);
        } catch (...) {}
        forget(held.second);
    }
}

}  // namespace pakto
