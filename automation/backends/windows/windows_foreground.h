#pragma once
// Which process owns the window that gets the keyboard: the one the focus guard compares against the
// client the batch started with.

#include "desktop.h"

namespace pakto {

// The process id of the foreground window's owner; 0 when no window is in the foreground (the secure
// desktop is up, or focus is changing hands).
ApplicationId foregroundApplication();

}  // namespace pakto
