#include "stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pakto::test {

std::string captureStdout(const std::function<void()>& run) {
    char path[] = "/tmp/pakto-stdout-XXXXXX";
    const int file = mkstemp(path);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    run();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    unlink(path);
    return text.str();
}

}  // namespace pakto::test
