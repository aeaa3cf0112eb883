#pragma once
// The one record of what the tool holds down on the desktop. Every press and release of the automation
// goes through it, so that whatever way a chord or a click is left (a platform failure, a safety stop,
// the automation going away) everything still down is let go, last pressed first. A user whose batch
// failed must never be left with Ctrl stuck down. The backends keep no list of their own.
//
// Beside its list it keeps the same things as the platform's codes (HeldCodes), for a process that
// dies with something down: a code goes onto it before its press is sent and leaves it after its
// release, so there is no moment when a key is down and not on it. A watcher (the guardian's pipe) is
// told of each change at those same moments.

#include <utility>
#include <variant>
#include <vector>

#include "held_codes.h"
#include "synthetic_input.h"

namespace pakto {

// The pointer's primary button: the one thing besides keys the tool ever holds.
struct LeftButton {
    bool operator==(const LeftButton&) const { return true; }
};

using HeldThing = std::variant<Key, LeftButton>;

class HeldWatcher {
public:
    virtual ~HeldWatcher() = default;
    // Called on the thread that pressed or released, with the codes held now.
    virtual void heldChanged(const HeldCodes& codes) noexcept = 0;
};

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
    // The modifiers of the keys held now (modifierHeldBy): the tool's own share of what the desktop
    // reports as down.
    ModifierSet modifiers() const;

    // The codes, for a dying process's last release; safe to read from any thread at any moment.
    HeldCodes& codes() { return codes_; }
    // Set once, before anything is pressed; the watcher outlives this record.
    void watch(HeldWatcher* watcher) { watcher_ = watcher; }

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
    using Held = std::pair<HeldThing, InputCode>;

    void pressThing(const HeldThing& thing);
    void releaseThing(const HeldThing& thing);
    InputCode codeOf(const HeldThing& thing);
    void sendPress(const HeldThing& thing);
    void sendRelease(const HeldThing& thing);
    void note(InputCode code);
    void forget(InputCode code);

    SyntheticInput& input_;
    std::vector<Held> held_;
    HeldCodes codes_;
    HeldWatcher* watcher_ = nullptr;
};

}  // namespace pakto
