#pragma once
// Runs a piece of code with standard output (or standard error) sent to a temporary file and returns
// what it wrote, so a test can read the tool's diagnostic lines byte for byte.

#include <functional>
#include <string>

namespace pakto::test {

std::string captureStdout(const std::function<void()>& run);
std::string captureStderr(const std::function<void()>& run);

}  // namespace pakto::test
