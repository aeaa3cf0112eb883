#pragma once
// Synthesized pointer and keyboard events through SendInput, the one path Windows gives to injected
// input that behaves like a real device (it passes through the input queue, sets key states, raises
// windows on click).

#include <windows.h>

#include "input_watch.h"
#include "monitor_info.h"
#include "synthetic_input.h"

namespace pakto {

// The pointer ends on exactly this pixel of the virtual screen (primary monitor origin at 0,0). The
// move is aimed with `aim`, the virtual screen as last read; only a move that did not land there reads
// it again, as every question about the displays has its cost (see windows_monitors.h). Returns
// whether the move was aimed again: the virtual screen may no longer be `aim`.
bool sendPointerMove(Point to, const Rect& aim);
// The primary button: the physical right one when the user swapped the buttons for the left hand.
void sendPrimaryButton(bool down, bool buttonsSwapped);
void sendKey(Key key, bool down);

// The modifier keys down now on the keyboard, as the system's asynchronous key state has them.
ModifierSet modifiersInKeyState();

// Whether Esc is down now or went down since the last call in this process (the asynchronous key
// state's "pressed since" bit), so that a tap between two looks counts.
bool escapeDownOrTappedSinceLastCall();

// The SendInput flags that press or release the primary button. SendInput names the physical
// buttons: with the buttons swapped (SM_SWAPBUTTON), MOUSEEVENTF_LEFTDOWN arrives as a right click.
DWORD primaryButtonFlags(bool down, bool buttonsSwapped);

// The virtual key a Key stands for; the keys are named, not typed, so the layout does not matter.
WORD virtualKeyFor(Key key);

}  // namespace pakto
