#pragma once
// The waits of the choreography are part of what the user sees (the client needs them to catch up),
// so they are slept against an absolute deadline: an interrupted or late-woken sleep resumes toward
// the same end instead of adding up its delays.

#include <chrono>

namespace pakto {

void sleepPreciselyUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace pakto
