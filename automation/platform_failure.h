#pragma once
// What exactly a backend could not do, as a reason and the facts its sentence needs: a backend says
// what happened and the window says it to the user, so every sentence is written once, in one place,
// and a backend holds none. The detail of the AutomationError that carries it is for developers.

#include <string>

#include "desktop.h"

namespace pakto {

enum class PlatformReason {
    Unnamed,  // no reason of ours (an exception from elsewhere): its detail is all there is to tell

    // X11
    WaylandSession,      // synthesized input would reach X programs only
    NoDisplayVariable,   // DISPLAY is not set
    DisplayUnreachable,  // `name`: the display that did not answer
    NoXtest,             // the server cannot synthesize input
    ConnectionLost,      // the connection to the server broke
    RequestRefused,      // the server refused a request: `refusal`
    KeyNotInLayout,      // `name`: the key the keyboard layout lacks
    ClipboardServiceNotStarted,
    ClipboardServiceStopped,  // the clipboard's connection to the server broke
    ClipboardServiceSilent,   // the clipboard's thread did not answer in time
    SelectionTakenByAnother,  // another program took the clipboard with a later time

    // Windows; a refused call adds the system's error code when it set one
    NoInteractiveDesktop,
    ScreenSizeUnknown,
    PointerNotPlaced,  // `point`: where the pointer did not go
    PointerUnreadable,
    MonitorsUnreadable,
    ClipboardNotPrepared,
    ClipboardWindowNotCreated,
    ClipboardOutOfMemory,
    ClipboardNotWritten,
    ClipboardFormatNotRegistered,
    ClipboardNotEmptied,
    ClipboardOpenElsewhere,  // another program keeps the clipboard open
    TextNotUtf8,
    TextHasNul,
};

// What the tool was doing when the X server refused one of its requests.
enum class X11Action {
    Connect,
    WatchEscape,
    ReadKeyboard,
    MovePointer,
    PressButton,
    ReleaseButton,
    PressKey,
    ReleaseKey,
    ReadPointer,
    ReadMonitors,
    ReadClipboardOwner,
};

// A request the X server refused, as the server reported it.
struct X11Refusal {
    X11Action action = X11Action::Connect;
    std::string errorText;  // Xlib's own name of the error
    unsigned requestCode = 0;
    unsigned long resource = 0;
};

struct PlatformFailure {
    PlatformReason reason = PlatformReason::Unnamed;
    std::string name;               // DisplayUnreachable, KeyNotInLayout
    unsigned long systemError = 0;  // Windows' error code (GetLastError); 0 when there was none
    Point point;                    // PointerNotPlaced
    X11Refusal refusal;             // RequestRefused
};

}  // namespace pakto
