// The guardian on X11: a process of its own that outlives a tool killed with SIGKILL (the OOM killer,
// a task manager's end), which no handler of the tool's sees. It holds a connection of its own to the
// display, reads on its standard input what the tool holds (held_message.h), and when the tool's end
// closes, however the tool went, releases that and ends. It presses nothing. It is started in a
// process group of its own, so the Ctrl+C of the terminal that stops the tool does not stop it first.

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "held_message.h"
#include "last_release.h"

int main() {
    // The display gone while it waits: the release it can no longer send is not worth dying of a signal.
    signal(SIGPIPE, SIG_IGN);
    if (!pakto::prepareLastRelease()) return 1;
    pakto::HeldMessageReader reader;
    char bytes[512];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        reader.take(bytes, static_cast<std::size_t>(got));
    }
    const pakto::HeldMessage& held = reader.held();
    pakto::sendLastRelease(held.codes.data(), held.count);
    return 0;
}
