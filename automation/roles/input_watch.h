#pragma once
// What the user does on the keyboard and the pointer while the tool works: the modifier keys down, the
// Esc that stops a batch, whether anything happened at all since the last look, and the nap that the
// user's input ends, so that a wait looks only when something happened. The tool's own input is never
// the user's, on every backend: an Esc the tool presses itself stops nothing, and wakes no nap.

#include "clock.h"
#include "input_time.h"

namespace pakto {

// Modifier keys by role, as bits of a ModifierSet: left and right keys count alike.
using ModifierSet = unsigned;
namespace modifier {
constexpr ModifierSet kShift = 1u << 0;
constexpr ModifierSet kControl = 1u << 1;
constexpr ModifierSet kAlt = 1u << 2;    // AltGr included
constexpr ModifierSet kSuper = 1u << 3;  // the Windows key
}  // namespace modifier

// What this desktop's naps can do, the same all through a wait.
struct NapAbilities {
    // napUntilInput ends early at the user's input and at wakeNap, so that a wait may sleep through to
    // its end instead of looking up at intervals. False where it is a plain nap, as Clock::napUntil's.
    bool wakeAtInput = false;
    // A napUntilInput that nothing woke ends as precisely at `until` as sleepUntil would, so that a wait
    // naps to its very end instead of sleeping its last stretch apart: one wake-up of the thread instead
    // of two. False where a nap's timer is coarser than a sleep's.
    bool endOnTime = false;
};

// How a nap ended: before the moment it was to end at (something woke it), or at it or after.
enum class NapEnd { Woken, RanToEnd };

// The end of a nap that was to end at `until`, by the clock as it returns.
inline NapEnd napEndAt(TimePoint now, TimePoint until) { return now < until ? NapEnd::Woken : NapEnd::RanToEnd; }

class InputWatch {
public:
    virtual ~InputWatch() = default;

    // The modifier keys down on the keyboard now, whoever pressed them (the tool's own included).
    virtual ModifierSet modifiersDown() = 0;
    // Whether the user's Esc key went down since the last call, however briefly it was held: the user's
    // stop from the keyboard, wherever the focus is; a press of the tool's own is none. The first call
    // starts the watch and answers for nothing before it.
    virtual bool escapePressedSinceLastAsked() = 0;
    // Forgets every Esc that went down before `start`, the moment of the user's input that started the
    // batch, and keeps for the next call one that went down from then on, however late this is asked: the
    // window's thread may come to the click on Send after the user's Esc. Starts the watch if no call
    // has. Where the platform cannot tell when a key went down, it forgets all it holds, as a look does.
    virtual void forgetEscapeBefore(InputTime start) = 0;
    // Whether the user may have touched the keyboard or the pointer since the last call (a key or a
    // button pressed, the pointer moved; the tool's own input counts too where the platform cannot tell
    // it apart): a look that costs no round trip, so that the checks made between a chord's keys skip
    // theirs while nothing happened. True where the platform cannot tell.
    virtual bool inputSinceLastAsked() = 0;

    // What napUntilInput can do here.
    virtual NapAbilities napAbilities() = 0;
    // Naps until about `until`, or, where napAbilities says so, until the user may have done something
    // (whatever inputSinceLastAsked would tell, Esc included) or wakeNap is called, whichever comes
    // first; says which (napEndAt).
    virtual NapEnd napUntilInput(TimePoint until) = 0;
    // Ends the napUntilInput under way at once, or else the next one; safe from any thread.
    virtual void wakeNap() noexcept = 0;
};

}  // namespace pakto
