#pragma once
// The steps that every operation on the client is made of. An operation is a fixed list of them, built
// before it runs, so what it will do and how long it will take can be read without doing it; the
// executor (step_executor.h) is the only code that turns steps into input, and the only code that
// decides whether the next step may go out.
//
// Every step type says what it is, and a new one does not build until it says so too:
//   kReachesTheDesktop  whether the user's stop is read before it: it sends input, or is a wait of its
//                       own. Bookkeeping steps are not, nor is the pause that ends a glide, chord or
//                       key: a stop before them would only cut an operation off after its last key, so
//                       that the batch could not tell that key went out.
//   planned()           the time the choreography gives it.

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "clock.h"
#include "point.h"
#include "synthetic_input.h"
#include "pasted.h"

namespace pakto {

// One of the choreography's fixed waits.
struct Wait {
    static constexpr bool kReachesTheDesktop = true;
    Duration duration;
    Duration planned() const { return duration; }
    bool operator==(const Wait& o) const { return duration == o.duration; }
};

// The pause that follows every glide, chord and key, the last part of that step: no stop is read
// between the two, and whoever watches the steps hears of them as one.
struct Pause {
    static constexpr bool kReachesTheDesktop = false;
    Duration duration;
    Duration planned() const { return duration; }
    bool operator==(const Pause& o) const { return duration == o.duration; }
};

// The pointer glides from wherever it is to `to` over `over`, then the left button is clicked there.
struct GlideAndClick {
    static constexpr bool kReachesTheDesktop = true;
    Point to;
    Duration over;
    Duration planned() const { return over; }
    bool operator==(const GlideAndClick& o) const { return to == o.to && over == o.over; }
};

// The keys pressed in order and released in reverse, `interval` between one key event and the next.
struct Chord {
    static constexpr bool kReachesTheDesktop = true;
    std::vector<Key> keys;
    Duration interval;
    // Every press and release but the first follows an interval.
    Duration planned() const {
        const auto gaps = static_cast<long long>(2 * keys.size()) - 1;
        return interval * std::max(0LL, gaps);
    }
    bool operator==(const Chord& o) const { return keys == o.keys && interval == o.interval; }
};

// One key pressed and released at once.
struct PressKey {
    static constexpr bool kReachesTheDesktop = true;
    Key key;
    Duration planned() const { return Duration{0}; }
    bool operator==(const PressKey& o) const { return key == o.key; }
};

// The file is checked once more right before its paste: the user may have moved, renamed or deleted it
// since the request was checked. A file that cannot be sent stops the batch here, before the clipboard
// holds it and before any key of its paste.
struct CheckFile {
    static constexpr bool kReachesTheDesktop = false;
    std::string utf8Path;
    Duration planned() const { return Duration{0}; }
    bool operator==(const CheckFile& o) const { return utf8Path == o.utf8Path; }
};

// The text or the file goes onto the clipboard, for the paste that follows.
struct WriteClipboard {
    static constexpr bool kReachesTheDesktop = true;
    Pasted pasted;
    Duration planned() const { return Duration{0}; }
    bool operator==(const WriteClipboard& o) const { return pasted == o.pasted; }
};

// From here to EndClipboardWatch, every key goes out only while the clipboard still holds what was
// written: a text, or the file, which nothing but the tool's own offer can stand for.
struct BeginClipboardWatch {
    static constexpr bool kReachesTheDesktop = false;
    Pasted pasted;
    Duration planned() const { return Duration{0}; }
    bool operator==(const BeginClipboardWatch& o) const { return pasted == o.pasted; }
};

// The key that acts on the paste went out; the clipboard is no longer the tool's concern.
struct EndClipboardWatch {
    static constexpr bool kReachesTheDesktop = false;
    Duration planned() const { return Duration{0}; }
    bool operator==(const EndClipboardWatch&) const { return true; }
};

// The Ctrl+V that pastes `pasted`, `interval` between its key events: a chord of its own, so that the
// executor knows which key press is the paste, and when its V went down and was let go. Only a client's
// read of the clipboard after that V went down is its read of this paste.
struct Paste {
    static constexpr bool kReachesTheDesktop = true;
    Pasted pasted;
    Duration interval;
    // Ctrl down, V down, V up, Ctrl up.
    Duration planned() const { return interval * 3; }
    // What the chord still takes once its V is let go: the Ctrl's release.
    Duration afterKeyUp() const { return interval; }
    bool operator==(const Paste& o) const { return pasted == o.pasted && interval == o.interval; }
};

// Right after the last Paste and before the key that acts on it: the client must have read the paste
// before that key goes out, and the key keeps, counted from the read, the gap `untilNextKey` that the
// choreography puts between the V's release and it. A busy client handles its queue in one burst when it
// wakes, so the gaps the waits promised reach it only when they are counted from what it did. A read
// while the chord was still under way moves nothing: a prompt client keeps the planned timeline. No stop
// is read before this step: it reads the stop itself while it waits, and acts on it there. Its wait is
// the client's, no fixed time of the choreography.
struct AwaitPasteRead {
    static constexpr bool kReachesTheDesktop = false;
    Duration untilNextKey;
    Duration planned() const { return Duration{0}; }
    bool operator==(const AwaitPasteRead& o) const { return untilNextKey == o.untilNextKey; }
};

// Every later key of this contact must reach the application in front now.
struct LockFocus {
    static constexpr bool kReachesTheDesktop = false;
    Duration planned() const { return Duration{0}; }
    bool operator==(const LockFocus&) const { return true; }
};

// The search's Ctrl+F went out: until LockToClientWindow, the search may show its hits in a pop-up of the
// client's own that holds the focus. Before it, as after that, every key must reach the client window.
struct AllowSearchPopUp {
    static constexpr bool kReachesTheDesktop = false;
    Duration planned() const { return Duration{0}; }
    bool operator==(const AllowSearchPopUp&) const { return true; }
};

// The Enter that opens the chat went out: every later key of this contact must reach the client window
// itself, no other window of its program.
struct LockToClientWindow {
    static constexpr bool kReachesTheDesktop = false;
    Duration planned() const { return Duration{0}; }
    bool operator==(const LockToClientWindow&) const { return true; }
};

using Step = std::variant<Wait, Pause, GlideAndClick, Chord, PressKey, CheckFile, WriteClipboard, BeginClipboardWatch,
                          EndClipboardWatch, LockFocus, AllowSearchPopUp, LockToClientWindow, Paste, AwaitPasteRead>;
using Steps = std::vector<Step>;

// The steps of `more` appended to `steps`: operations are built from the lists of smaller ones.
inline Steps& operator+=(Steps& steps, const Steps& more) {
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// The time the choreography gives a step, and a list of them: what the time left of a batch is
// counted from.
inline Duration plannedDuration(const Step& step) {
    return std::visit([](const auto& s) { return s.planned(); }, step);
}

inline Duration plannedDuration(const Steps& steps) {
    Duration total{0};
    for (const Step& step : steps) total += plannedDuration(step);
    return total;
}

}  // namespace pakto
