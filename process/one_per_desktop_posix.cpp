#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QMetaObject>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "channel_name_posix.h"
#include "one_per_desktop.h"
#include "request_reader_posix.h"

namespace pakto {

namespace {

using Clock = std::chrono::steady_clock;

// Starts released at the same moment all connect at once.
constexpr int kBacklog = 64;

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_un addressOf(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

void say(const QByteArray& line) { std::fprintf(stderr, "%s\n", line.constData()); }

bool peerIsThisUser(int socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == getuid();
}

bool sendAll(int socket, const QByteArray& bytes) {
    return send(socket, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left + 1);
}

bool await(int socket, short events, Clock::time_point deadline) {
    pollfd watched{socket, events, 0};
    while (true) {
        const int ready = poll(&watched, 1, millisecondsUntil(deadline));
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// A connect of a non-blocking socket has the start's deadline.
bool connectBy(int socket, const sockaddr_un& address, Clock::time_point deadline) {
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
    if (errno != EINPROGRESS || !await(socket, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t size = sizeof error;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

// A socket that takes a connection, or whose backlog is full, has a listener; one left by a process that
// ended refuses.
bool listenedOn(const QByteArray& path) {
    const Socket probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un address = addressOf(path);
    if (probe.fd() < 0) return false;
    return connect(probe.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN ||
           errno == EINPROGRESS;
}

struct Received {
    QByteArray bytes;
    bool closed = false;  // the peer went away rather than running out of time
};

Received receive(int socket, int size, Clock::time_point deadline) {
    Received got;
    while (got.bytes.size() < size) {
        char buffer[64];
        const ssize_t n = recv(socket, buffer, static_cast<std::size_t>(size - got.bytes.size()), 0);
        if (n > 0) {
            got.bytes.append(buffer, static_cast<int>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            got.closed = true;
            break;
        } else if (!await(socket, POLLIN, deadline)) {
            break;
        }
    }
    return got;
}

}  // namespace

// The lock is held from the claim to the process's end; the socket is bound and listened on under it,
// so whoever holds the lock owns the name, and a socket found there by the holder was left by a Pakto
// that ended, unless it still listens: then the lock file was taken away under its owner (a cleaner of
// /tmp, a hand), and the one that listens is the owner.
struct OnePerDesktop::Channel {
    ~Channel() {
        reader.reset();
        // Removed before the lock goes, and only while it is still the one this Pakto bound.
        struct stat now {};
        if (inode != 0 && lstat(path.constData(), &now) == 0 && now.st_ino == inode) unlink(path.constData());
        if (listener >= 0) close(listener);
        if (lock >= 0) close(lock);
    }
    bool listen();

    int lock = -1;
    int listener = -1;
    QByteArray path;
    ino_t inode = 0;
    std::unique_ptr<RequestReader> reader;
};

bool OnePerDesktop::Channel::listen() {
    unlink(path.constData());
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const sockaddr_un address = addressOf(path);
    struct stat bound {};
    if (listener < 0 || bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        lstat(path.constData(), &bound) != 0)
        return false;
    inode = bound.st_ino;
    return ::listen(listener, kBacklog) == 0;
}

OnePerDesktop::OnePerDesktop(QObject* parent) : QObject(parent) {}
OnePerDesktop::~OnePerDesktop() = default;

void OnePerDesktop::release() { channel_.reset(); }

OnePerDesktop::Claim OnePerDesktop::claim() {
    QByteArray why;
    const std::optional<ChannelName> name = channelName(&why);
    if (!name) {
        if (!why.isEmpty()) say(why);
        return Claim::Unavailable;
    }
    auto channel = std::make_unique<Channel>();
    channel->lock = open(name->lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (channel->lock < 0) {
        say("Pakto：无法打开 " + name->lock + "（" + QByteArray(std::strerror(errno)) +
            "），本次启动不检查是否已有 Pakto 在运行。");
        return Claim::Unavailable;
    }
    if (flock(channel->lock, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Claim::Taken : Claim::Unavailable;
    if (listenedOn(name->socket)) return Claim::Taken;
    channel->path = name->socket;
    // Without a socket the lock still keeps a second window away: later starts find no answer and say so.
    if (channel->listen()) {
        channel->reader = std::make_unique<RequestReader>(channel->listener, [this](int connection) {
            // The reply goes out from the window's thread, once it has taken the request; a reply of a
            // few bytes fits the socket's empty buffer, so the send never waits.
            auto peer = std::make_shared<Socket>(connection);
            QMetaObject::invokeMethod(
                this,
                [this, peer] {
                    emit startedAgain();
                    sendAll(peer->fd(), reply());
                },
                Qt::QueuedConnection);
        });
    } else {
        say("Pakto：无法在 " + name->socket + " 等候以后的启动（" + QByteArray(std::strerror(errno)) + "）。");
    }
    channel_ = std::move(channel);
    return Claim::Won;
}

OnePerDesktop::Answer OnePerDesktop::ask(Clock::time_point deadline) {
    const std::optional<ChannelName> name = channelName();
    if (!name) return Answer::NotYet;
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // Refused or missing: the owner has not listened yet, or has ended. A full backlog: it is busy.
    if (socket.fd() < 0 || !connectBy(socket.fd(), addressOf(name->socket), deadline)) return Answer::NotYet;
    // The folder is this user's alone, so another user's socket there is no Pakto that could answer.
    if (!peerIsThisUser(socket.fd())) return Answer::Silent;
    if (!sendAll(socket.fd(), request())) return Answer::NotYet;
    const Received got = receive(socket.fd(), reply().size(), deadline);
    if (got.bytes == reply()) return Answer::Answered;
    return got.closed ? Answer::NotYet : Answer::Silent;
}

}  // namespace pakto
