/*
 * Swaps the descriptor beneath a C stream, so text printed through the stream and bytes written
 * straight to the descriptor land in the same file.
 */
#include "stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pakto::test {

namespace {

std::string capture(FILE* stream, int descriptor, const std::function<void()>& run) {
    char path[] = "/tmp/pakto-output-XXXXXX";
    const int file = mkstemp(path);
    // Text buffered earlier must leave for the real output before the swap.
    std::fflush(stream);
    const int saved = dup(descriptor);
    dup2(file, descriptor);
    run();
    // Flushed before the descriptor is restored, or buffered text would miss the file.
    std::fflush(stream);
    dup2(saved, descriptor);
    close(saved);
    close(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

}  // namespace

std::string captureStdout(const std::function<void()>& run) { return capture(stdout, STDOUT_FILENO, run); }
std::string captureStderr(const std::function<void()>& run) { return capture(stderr, STDERR_FILENO, run); }

}  // namespace pakto::test
