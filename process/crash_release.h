#pragma once
// Whatever way the process ends with a key of the tool's down, it is let go: the X server keeps a
// dead client's XTEST keys down, and Windows keeps a key SendInput pressed down until a key-up comes.
// A crash (a fault's signal, an access violation, abort, std::terminate, an exception nothing
// catches) and an exit under a running batch (Qt ends the process with exit(1) when its own X
// connection breaks) release what HeldCodes lists through the last release, prepared in advance
// (automation/run/last_release.h), from whatever thread is dying. What no handler sees (SIGKILL,
// TerminateProcess) is the guardian's (guardian_link.h). The per-platform handlers are in
// crash_release_posix.cpp and crash_release_windows.cpp.

#include "held_input.h"

namespace pakto {

class CrashRelease {
public:
    // From now until this goes, a crash or an exit releases what `held` holds; `held` outlives this.
    explicit CrashRelease(HeldInput& held);
    ~CrashRelease();
    CrashRelease(const CrashRelease&) = delete;
    CrashRelease& operator=(const CrashRelease&) = delete;
};

// Seals the codes (nothing more is pressed) and sends the release of those held. Safe in a signal
// handler, on any thread, at any moment.
void releaseHeldCodesNow() noexcept;
// Makes the calling thread ready to run the release when it crashes, its own stack overflowing
// included; called by every thread that presses keys.
void prepareThreadForCrash();

// The platform's part: the handlers that call releaseHeldCodesNow.
void installCrashHandlers();

}  // namespace pakto
