#include "shutdown_reason.h"

namespace pakto {

// No shutdown screen lists the programs that hold a session's end up.
void ShutdownReason::giveReason(std::uintptr_t, const QString&) {}
void ShutdownReason::withdrawReason(std::uintptr_t) {}

}  // namespace pakto
