#pragma once
// The one door from the automation to a desktop. Every synthesized event, clipboard write and sleep of
// the tool passes through here, so a backend can be a real desktop (X11, Windows) or a recorder with a
// virtual clock that tests read back without waiting. A backend only does what it is told: what is
// held down and when a wait ends are the automation's to know.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pakto {

using Duration = std::chrono::microseconds;
// The desktop's clock: monotonic on the real backends, virtual on the recording one.
using TimePoint = std::chrono::steady_clock::time_point;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// A monitor's area on the desktop, in the same pixels as Point: the primary monitor's top-left corner
// is (0, 0), and the others lie around it, at negative coordinates too.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// Keys named by their role; each backend maps them to its own key codes of the current keymap.
enum class Key { Control, F, V, Enter, A };

// Modifier keys by role, as bits of a ModifierSet: left and right keys count alike.
using ModifierSet = unsigned;
namespace modifier {
constexpr ModifierSet kShift = 1u << 0;
constexpr ModifierSet kControl = 1u << 1;
constexpr ModifierSet kAlt = 1u << 2;    // AltGr included
constexpr ModifierSet kSuper = 1u << 3;  // the Windows key
}  // namespace modifier

// How the programs that pasted have read the text of the last setClipboardText so far.
struct ClipboardReads {
    // The latest read of the text, on the desktop's clock; nothing before the first.
    std::optional<TimePoint> last;
    // False where the platform hands the text out once and then serves it itself (Windows' delayed
    // rendering): every read after `last` is then out of sight.
    bool laterReadsSeen = true;
};

// Identifies the application that owns a window, as far as the platform can tell (a process id, an
// X client). Two windows belong to the same application exactly when their ids are equal; 0 means
// "no window is active" or "cannot tell".
using ApplicationId = std::uint64_t;

// Identifies one top-level window (an X window, an HWND); 0 means "no window".
using WindowId = std::uint64_t;

// What the user is told about a window: the program it belongs to and what it is.
struct WindowDescription {
    ApplicationId application = 0;
    std::string title;    // the window's title, as the title bar shows it; may be empty
    std::string program;  // the program: its image's file name on Windows, its WM_CLASS class on X11
    bool shell = false;   // the desktop itself or a taskbar (dock): no application of the user's
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // Throws AutomationError when input cannot be synthesized or the clipboard cannot be served here.
    virtual void checkReady() = 0;

    virtual void movePointer(Point to) = 0;
    virtual void pressLeftButton() = 0;
    virtual void releaseLeftButton() = 0;
    virtual void pressKey(Key key) = 0;
    virtual void releaseKey(Key key) = 0;

    // Replaces the clipboard with plain Unicode text (UTF-8 here). Returns once the text is on offer
    // to any application that pastes.
    virtual void setClipboardText(const std::string& utf8) = 0;
    // Whether no other program has written the clipboard since the last setClipboardText.
    virtual bool clipboardStillOurs() = 0;
    // The text the clipboard holds now, whoever put it there; nothing when it holds no text or its
    // owner does not answer in time.
    virtual std::optional<std::string> clipboardText() = 0;
    // The reads of the text of the last setClipboardText by other programs: a client reads it when it
    // handles the Ctrl+V, however long after the keys went down that is.
    virtual ClipboardReads clipboardReads() = 0;

    virtual TimePoint now() = 0;
    // Blocks the calling thread until `deadline` has passed on this desktop's clock, at once if it has;
    // a sleep woken early or interrupted goes on toward the same deadline.
    virtual void sleepUntil(TimePoint deadline) = 0;
    // Sleeps until about `until`, a moment inside a wait where the waiter looks up (for the user's stop)
    // and sleeps on: it may wake a little late, so it spends nothing on precision.
    virtual void napUntil(TimePoint until) = 0;
    // Whether napUntilWoken ends early at the user's input and at wakeNap, so that a wait may sleep
    // through to its end instead of looking up at intervals, and look only when something happened.
    virtual bool napsWakeAtInput() = 0;
    // Naps until about `until`, or until the user may have done something (whatever inputSinceLastAsked
    // would tell, Esc included) or wakeNap is called, whichever comes first.
    virtual void napUntilWoken(TimePoint until) = 0;
    // Ends the napUntilWoken under way at once, or else the next one; safe from any thread.
    virtual void wakeNap() noexcept = 0;

    // What the safety checks read: where the pointer is, where the monitors are, which application
    // owns the active window, and which modifier keys are down.
    virtual Point pointerPosition() = 0;
    // Every monitor of the desktop as it is laid out now, the primary one first; a change of layout
    // (a monitor plugged in, moved, or its resolution changed) shows in the next call.
    virtual std::vector<Rect> monitors() = 0;
    virtual ApplicationId activeApplication() = 0;
    virtual ApplicationId ownApplication() = 0;
    // Whether the program that owns the window under `p` runs with more rights than this one: on
    // Windows a higher integrity level (started as administrator while the tool is not), where the
    // system drops every event the tool sends it. False where the platform has no such levels.
    virtual bool windowAtIsMorePrivileged(Point p) = 0;
    // The modifier keys down on the keyboard now, whoever pressed them (the tool's own included).
    virtual ModifierSet modifiersDown() = 0;
    // Whether the Esc key went down since the last call, however briefly it was held: the user's stop
    // from the keyboard, wherever the focus is. The first call starts the watch and answers for
    // nothing before it.
    virtual bool escapePressedSinceLastAsked() = 0;
    // Whether the user may have touched the keyboard or the pointer since the last call (a key or a
    // button pressed, the pointer moved; the tool's own input counts too where the platform cannot tell
    // it apart): a look that costs no round trip, so that the checks made between a chord's keys skip
    // theirs while nothing happened. True where the platform cannot tell.
    virtual bool inputSinceLastAsked() = 0;

    // Window identity, for the client lock. The top-level window that holds the keyboard focus now,
    // and the top-level window that lies at `p` on top of every other, read without clicking; 0 for
    // none. A child of a window (a text field, a frame's client) counts as its top-level.
    virtual WindowId activeWindow() = 0;
    virtual WindowId windowAt(Point p) = 0;
    // Who owns `window` and how to name it; an empty description for a window that has gone.
    virtual WindowDescription describeWindow(WindowId window) = 0;
};

}  // namespace pakto
