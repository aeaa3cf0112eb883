#pragma once
// A program started by a test, with its standard output read line by line through a pipe. Reading
// waits with a time limit, so a test that expects output it never gets fails instead of hanging.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pakto::test {

class ChildProcess {
public:
    // `environment` entries are set (or, with an empty value, unset) on top of this process's own. The
    // program's standard error goes to the file `errorsTo` when one is named, else where this
    // process's goes.
    ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {},
                 const std::string& errorsTo = {});
    ~ChildProcess();  // kills the program if it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Sends `signal` to the program while it has not been reaped.
    void sendSignal(int signal);
    // The next line of output without its newline, or nothing if none came within `limit` or the
    // output ended.
    std::optional<std::string> readLine(std::chrono::milliseconds limit);
    // Everything the program writes until it ends; nothing if it did not end within `limit`.
    std::optional<std::string> readAll(std::chrono::milliseconds limit);
    // Waits for the program to end; its exit status (128 + the signal when a signal ended it), or -1
    // when it did not end in time.
    int wait(std::chrono::milliseconds limit);

private:
    bool fillBuffer(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int output_ = -1;
    bool ended_ = false;
    std::string buffer_;
};

// Runs a program to its end and hands back its output (nothing if it failed or took too long).
std::optional<std::string> runForOutput(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& environment,
                                        std::chrono::milliseconds limit);

}  // namespace pakto::test
