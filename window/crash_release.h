#pragma once
// An exception that nothing catches ends the process without unwinding its stack, so no scope lets go
// of what the batch holds down, and Windows keeps a key that SendInput pressed down after the process
// is gone. The filter lets go of everything HeldInput holds before the process ends. A no-op elsewhere.

#include "held_input.h"

namespace pakto {

// For the life of the process; `held` must outlive it.
void releaseHeldInputOnCrash(HeldInput& held);

}  // namespace pakto
