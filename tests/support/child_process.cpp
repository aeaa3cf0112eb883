/*
 * Starts a program with fork and execvp, its standard output tied to a pipe, and reads that pipe
 * under deadlines. readLine and readAll both draw on fillBuffer, which appends to buffer_ and sets
 * ended_ once the output is over. The end of the process is tracked apart from that, in pid_,
 * which wait resets after reaping the child.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace pakto::test {

namespace {

[[noreturn]] void runInChild(const std::vector<std::string>& argv,
                             const std::map<std::string, std::string>& environment, int output, int errors) {
    // The copies made by dup2 lack the close-on-exec flag, so they outlive execvp, while the
    // descriptors they came from close there.
    dup2(output, STDOUT_FILENO);
    if (errors >= 0) dup2(errors, STDERR_FILENO);
    for (const auto& [name, value] : environment) {
        if (value.empty()) {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and wait then reports 127.
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
                           const std::string& errorsTo) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int errors = errorsTo.empty() ? -1 : open(errorsTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (!errorsTo.empty() && errors < 0) throw std::runtime_error("cannot write " + errorsTo);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) runInChild(argv, environment, fds[1], errors);
    // While the parent held its own write end open, read would never see the end of the output and
    // readAll would run into its limit.
    close(fds[1]);
    if (errors >= 0) close(errors);
    output_ = fds[0];
}

ChildProcess::~ChildProcess() {
    // A child that has ended is reaped here; one still running is killed. The pid is read again after
    // the look, which forgets it once the child is reaped: kill(-1) would end every process there is.
    if (pid_ > 0) wait(std::chrono::milliseconds(0));
    if (pid_ > 0) {
        sendSignal(SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
}

void ChildProcess::sendSignal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

bool ChildProcess::fillBuffer(std::chrono::steady_clock::time_point deadline) {
    if (ended_) return false;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watched{output_, POLLIN, 0};
    // A negative timeout would make poll wait without end, so it is raised to 0, which still picks
    // up output already there.
    if (poll(&watched, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) return false;
    char chunk[65536];
    ssize_t n = read(output_, chunk, sizeof chunk);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::size_t newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            // One read may bring several lines, and the rest stays for the next call. From "a\nb"
            // this returns "a" and keeps "b", which readLine hands out only once its newline has
            // come.
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            return line;
        }
        if (!fillBuffer(deadline)) return std::nullopt;
    }
}

std::optional<std::string> ChildProcess::readAll(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended_) {
        // fillBuffer returns false both on a timeout and at the end of the output; ended_ tells
        // them apart. After a timeout the text read so far stays in buffer_.
        if (!fillBuffer(deadline) && !ended_) return std::nullopt;
    }
    return std::move(buffer_);
}

int ChildProcess::wait(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once reaped, the number may be given to another process, so it is forgotten. A
            // second wait therefore returns -1, not the status again.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);  // as a shell reports it
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        usleep(2000);
    }
}

std::optional<std::string> runForOutput(const std::vector<std::string>& argv,
                                        const std::map<std::string, std::string>& environment,
                                        std::chrono::milliseconds limit) {
    ChildProcess child(argv, environment);
    // Reading comes before waiting, since a program blocked on a full pipe would never exit. Each
    // step gets the full limit, so the call can take nearly twice as long; on failure the
    // destructor ends a program still running.
    std::optional<std::string> output = child.readAll(limit);
    if (!output || child.wait(limit) != 0) return std::nullopt;
    return output;
}

}  // namespace pakto::test
