/*
 * Accepts connections on a listening socket and, on one thread, gathers each peer's request until
 * it is complete, wrong or late. A connection whose request is complete passes to the handler,
 * called on that same thread, which from then on owns the descriptor; the others are closed here.
 * The destructor ends the thread through a pipe that is polled beside the sockets.
 */
#include "request_reader_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "one_per_desktop.h"

namespace pakto {

namespace {

using Clock = std::chrono::steady_clock;

// A start sends its request as soon as it is connected: a peer slower than this is dropped.
constexpr std::chrono::milliseconds kRequestLimit{500};
// More connections than this waiting at once are no starts of a user's: the oldest goes.
constexpr std::size_t kMostWaiting = 32;

struct Waiting {
    int fd;
    Clock::time_point deadline;
    QByteArray got;
};

enum class Read { Complete, More, Wrong };

bool peerIsThisUser(int socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == getuid();
}

// Exactly the request, and nothing after it: one byte more than the request is asked for.
Read readMore(Waiting& waiting) {
    const QByteArray& request = OnePerDesktop::request();
    char buffer[64];
    // Asking for one byte too many exposes a longer message: with 10 bytes expected and 4 held, up
    // to 7 are read, and an eleventh fails the prefix test below.
    const auto room = static_cast<std::size_t>(request.size() + 1 - waiting.got.size());
    const ssize_t n = recv(waiting.fd, buffer, std::min(sizeof buffer, room), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Read::More;
    if (n <= 0) return Read::Wrong;
    waiting.got.append(buffer, static_cast<int>(n));
    if (!request.startsWith(waiting.got)) return Read::Wrong;
    return waiting.got.size() == request.size() ? Read::Complete : Read::More;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The count is truncated, so one is added to keep poll from waking just before the deadline
    // and spinning: 499.6 ms left gives 500. A deadline already past gives 0.
    return static_cast<int>(std::clamp<long long>(left + 1, 0, kRequestLimit.count() + 1));
}

}  // namespace

RequestReader::RequestReader(int listener, Handler handler) : listener_(listener), handler_(std::move(handler)) {
    // Without the pipe the thread could not be told to stop, so none is started.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    thread_ = std::thread([this] { run(); });
}

RequestReader::~RequestReader() {
    if (wake_[1] >= 0) [[maybe_unused]]
        const ssize_t written = write(wake_[1], "x", 1);
    // The thread polls the pipe and the listener, so it must end before either is closed.
    if (thread_.joinable()) thread_.join();
    for (const int end : wake_)
        if (end >= 0) close(end);
}

void RequestReader::run() {
    std::vector<Waiting> waiting;
    while (true) {
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        int timeout = -1;
        for (const Waiting& each : waiting) {
            watched.push_back({each.fd, POLLIN, 0});
            const int left = millisecondsUntil(each.deadline);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
        if (watched[0].revents != 0) break;
        std::vector<Waiting> still;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            Waiting& each = waiting[i];
            // Entry i of waiting is entry i + 2 of watched, after the pipe and the listener; new
            // peers are added only after this loop, which keeps the two in step.
            const Read read = watched[i + 2].revents != 0 ? readMore(each) : Read::More;
            if (read == Read::Complete)
                handler_(each.fd);
            else if (read == Read::More && Clock::now() < each.deadline)
                still.push_back(std::move(each));
            else
                close(each.fd);
        }
        waiting = std::move(still);
        // Takes every pending connection until accept4 fails, which relies on the listener being
        // non-blocking.
        for (int peer; watched[1].revents != 0 &&
                       (peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            if (!peerIsThisUser(peer)) {
                close(peer);
                continue;
            }
            if (waiting.size() >= kMostWaiting) {
                // New peers go to the back and the order is kept, so the front is the oldest.
                close(waiting.front().fd);
                waiting.erase(waiting.begin());
            }
            waiting.push_back({peer, Clock::now() + kRequestLimit, {}});
        }
    }
    for (const Waiting& each : waiting) close(each.fd);
}

}  // namespace pakto
