#pragma once
// The release of what is held, for a process that is going: one that crashed, was told to abort, is
// exiting under a running batch, or the guardian whose parent died. It may run in a signal handler, on
// any thread, while another thread is inside the desktop's own connection, so it uses none of that:
// what it needs is opened beforehand, and sending takes no lock, allocates nothing and looks nothing
// up. It only ever releases. Each platform backend defines it (x11_last_release.cpp,
// windows_last_release.cpp); CMake links the one of the backend the tool drives.

#include <cstddef>

#include "synthetic_input.h"

namespace pakto {

// Opens what the release needs, once, early; false, with a line on standard error, when it cannot.
bool prepareLastRelease();
// Sends the release of each code, the last first; nothing when prepareLastRelease did not succeed.
// Safe in a signal handler.
void sendLastRelease(const InputCode* codes, std::size_t count) noexcept;

}  // namespace pakto
