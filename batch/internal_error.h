#pragma once
// An exception that is none of the automation's failures (a fault of the program, memory run out, a
// library's own exception) stops the batch too, with a box of its own. Its English detail would mean
// nothing in a Chinese box: it goes to standard error for developers, and the box says only that an
// internal error stopped the batch, with who was served.

#include "automation_error.h"

namespace pakto {

// The failure to stop the batch with, for an exception whose what() is `detail`: the detail is written
// to standard error, as one line.
AutomationError internalError(const char* detail);

}  // namespace pakto
