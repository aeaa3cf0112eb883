#pragma once
// Mandatory integrity levels: Windows lets no program send input to a window of a program with a
// higher level (User Interface Privilege Isolation). A program started as administrator runs at High,
// an ordinary one at Medium; SendInput then reports success and the events vanish.

#include <windows.h>

#include "point.h"

namespace pakto {

// Whether the program that owns the top-level window under `p` runs at a higher integrity level than
// this one. A program whose level cannot be read because Windows denies the look runs with more
// rights than ours by that very fact; no window there, or our own, is not.
bool windowAtHasHigherIntegrity(Point p);

}  // namespace pakto
