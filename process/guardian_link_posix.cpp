// The guardian on POSIX: pakto-guardian beside the tool (the build's folder) or in ../libexec/pakto
// (the installed package), spawned in a process group of its own with one end of a socket pair as its
// standard input. A socket rather than a pipe, so that writing to a guardian gone is an error, not a
// SIGPIPE; both ends are closed on exec, so no other program the tool starts keeps the guardian's end
// open after the tool is gone.

#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "guardian_link.h"

extern char** environ;

namespace pakto {

namespace {

std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0) return {};
    const std::string exe(path, static_cast<std::size_t>(size));
    return exe.substr(0, exe.rfind('/'));
}

std::string guardianPath() {
    const std::string folder = ownFolder();
    for (const char* beside : {"/pakto-guardian", "/../libexec/pakto/pakto-guardian"}) {
        const std::string path = folder + beside;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

pid_t spawnGuardian(const std::string& path, int input) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), &files, &attributes, argv, environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

}  // namespace

bool GuardianLink::start(const std::string& given) {
    const std::string path = given.empty() ? guardianPath() : given;
    if (path.empty()) return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    const pid_t pid = spawnGuardian(path, ends[1]);
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return false;
    }
    process_ = pid;
    end_ = ends[0];
    shutdown(ends[0], SHUT_RD);
    return true;
}

long GuardianLink::write(const char* bytes, std::size_t size) noexcept {
    for (;;) {
        const ssize_t sent = send(static_cast<int>(end_), bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent >= 0) return sent;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        // Gone: reaped now, so that no zombie of it stays while the tool runs.
        waitpid(static_cast<pid_t>(process_), nullptr, WNOHANG);
        return -1;
    }
}

void GuardianLink::endGuardian() noexcept { kill(static_cast<pid_t>(process_), SIGKILL); }

void GuardianLink::close() noexcept {
    if (end_ < 0) return;
    ::close(static_cast<int>(end_));
    end_ = -1;
    waitpid(static_cast<pid_t>(process_), nullptr, WNOHANG);
}

}  // namespace pakto
