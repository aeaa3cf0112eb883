#pragma once
// What exactly a backend could not do, as a reason and the facts its sentence needs: a backend says
// what happened and the window says it to the user, so every sentence is written once, in one place,
// and a backend holds none. Each reason carries only the facts its own sentence needs, and reasons
// that need the same facts share one type: a display's name, say, is there only for the display that
// did not answer, and cannot be read as anything else. The detail of the AutomationError that carries
// it is for developers.

#include <string>
#include <variant>

#include "point.h"

namespace pakto {

// The reasons whose sentence needs nothing but the reason itself.
enum class PlatformReason {
    // X11
    WaylandSession,     // synthesized input would reach X programs only
    NoDisplayVariable,  // DISPLAY is not set
    NoXtest,            // the server cannot synthesize input
    ConnectionLost,     // the connection to the server broke
    ClipboardServiceNotStarted,
    ClipboardServiceStopped,  // the clipboard's connection to the server broke
    ClipboardServiceSilent,   // the clipboard's thread did not answer in time
    SelectionTakenByAnother,  // another program took the clipboard with a later time

    // Windows, before any call is made
    TextNotUtf8,
    TextHasNul,
};

// The X display that did not answer.
struct DisplayUnreachable {
    std::string display;
};

// The key the keyboard layout lacks, by its X name.
struct KeyNotInLayout {
    std::string key;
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

// What a Windows call that failed was for.
enum class WindowsReason {
    NoInteractiveDesktop,
    ScreenSizeUnknown,
    PointerUnreadable,
    MonitorsUnreadable,
    ClipboardNotPrepared,
    ClipboardWindowNotCreated,
    ClipboardOutOfMemory,
    ClipboardNotWritten,
    ClipboardFormatNotRegistered,
    ClipboardNotEmptied,
    ClipboardOpenElsewhere,  // another program keeps the clipboard open
};

// A Windows call that failed, with the system's error code (GetLastError); 0 when it set none.
struct WindowsRefusal {
    WindowsReason reason = WindowsReason::NoInteractiveDesktop;
    unsigned long systemError = 0;
};

// Where the pointer did not go, with the system's error code as for a WindowsRefusal.
struct PointerNotPlaced {
    Point point;
    unsigned long systemError = 0;
};

using PlatformFailure =
    std::variant<PlatformReason, DisplayUnreachable, KeyNotInLayout, X11Refusal, WindowsRefusal, PointerNotPlaced>;

}  // namespace pakto
