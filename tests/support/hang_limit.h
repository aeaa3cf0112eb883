#pragma once
// How long a test waits for something that must come before it calls it a hang. It turns a hang into
// a failure and measures nothing, so it lies far beyond any real duration on any machine, a loaded
// one or one built with sanitizers included: a passing test never waits it out. Waits that check
// that something does NOT happen within a short time are a different thing and keep their own limits.

#include <chrono>

namespace pakto::test {

constexpr std::chrono::milliseconds kHangLimit = std::chrono::minutes(3);

}  // namespace pakto::test
