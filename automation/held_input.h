#pragma once
// The one record of what the tool holds down on the desktop. Every press and release of the automation
// goes through it, so that whatever way a chord or a click is left (a platform failure, a safety stop,
// the automation going away) everything still down is let go, last pressed first. A user whose batch
// failed must never be left with Ctrl stuck down. The backends keep no list of their own.

#include <variant>
#include <vector>

#include "synthetic_input.h"

namespace pakto {

// The pointer's primary button: the one thing besides keys the tool ever holds.
struct LeftButton {
    bool operator==(const LeftButton&) const { return true; }
};

using HeldThing = std::variant<Key, LeftButton>;

class HeldInput {
public:
    explicit HeldInput(SyntheticInput& input) : input_(input) {}
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;
    ~HeldInput() { releaseAll(); }

    void press(Key key);
    void release(Key key);
    void pressButton();
    void releaseButton();

    // Lets go of everything still down, last pressed first. Reached with something held only when an
    // error is already on its way, so a release that fails here is dropped rather than replace it.
    void releaseAll() noexcept;
    bool empty() const { return held_.empty(); }
    // The modifiers of the keys held now (modifierOf): the tool's own share of what the desktop
    // reports as down.
    ModifierSet modifiers() const;

    // Releases everything still held when the scope is left, whichever way: the scope of one chord
    // or one click.
    class Scope {
    public:
        explicit Scope(HeldInput& held) : held_(held) {}
        ~Scope() { held_.releaseAll(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HeldInput& held_;
    };

private:
    void pressThing(const HeldThing& thing);
    void releaseThing(const HeldThing& thing);
    void sendRelease(const HeldThing& thing);

    SyntheticInput& input_;
    std::vector<HeldThing> held_;
};

}  // namespace pakto
