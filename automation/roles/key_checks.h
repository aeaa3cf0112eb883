#pragma once
// What the safety guard reads before every key press, and between a chord's keys after input: the
// pointer (for the corner), the modifier keys down, and where the guard asks for them the application
// that owns the active window and whether the clipboard is still the tool's. Each answer is the one
// its own call gives (pointerPosition, modifiersDown, activeApplication, clipboardStillOurs); a
// platform that can send several requests before it waits for the first answer reads them together,
// in one round trip instead of one each.

#include "clipboard.h"
#include "input_watch.h"
#include "monitor_info.h"
#include "window_info.h"

namespace pakto {

// Which of the readings that only some checks need are wanted.
struct KeyCheckAsk {
    bool activeApplication = false;  // the focus is locked to an application
    bool clipboardOwner = false;     // a paste's text is watched
};

struct KeyCheckReadings {
    Point pointer;
    ModifierSet modifiers = 0;
    ApplicationId activeApplication = 0;  // 0 where not asked for, as where no window is active
    bool clipboardStillOurs = true;       // true where not asked for
};

class KeyCheckReading {
public:
    virtual ~KeyCheckReading() = default;

    // Every reading asked for, as the calls of each would answer it now, in their order: the pointer,
    // the active application, the modifiers, the clipboard.
    virtual KeyCheckReadings readKeyChecks(KeyCheckAsk ask) = 0;
};

// The same readings asked one call at a time: the answer of a platform with no cheaper way to ask.
KeyCheckReadings readKeyChecksOneByOne(MonitorInfo& monitors, WindowInfo& windows, InputWatch& watch,
                                       Clipboard& clipboard, KeyCheckAsk ask);

}  // namespace pakto
