#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>
#include <algorithm>

#include "one_per_desktop.h"

namespace pakto {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The running Pakto answers from its event loop, which stays alive through a batch; the limits only end
// a start that would otherwise wait for ever on a peer that says nothing.
constexpr auto kReplyLimit = 5s;
// The window's thread serves a request: a peer of this user that is slower than this is dropped.
constexpr auto kRequestLimit = 500ms;

bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The user's runtime folder, which the session makes private to the user; without one (a bare X
// session, su), a folder of this user's own under /tmp, used only when it is private to this user: one
// that another user made first is never used.
QByteArray privateFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && isPrivateFolder(runtime)) return runtime;
    const QByteArray own = "/tmp/pakto-" + QByteArray::number(getuid());
    mkdir(own.constData(), 0700);
    return isPrivateFolder(own) ? own : QByteArray();
}

// ":0", ":0.0" and "unix:0" are one display; the screen after the dot is not part of it.
QByteArray displayIdentity() {
    QByteArray display = qgetenv("DISPLAY");
    if (display.startsWith("unix:")) display.remove(0, 4);
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon);
    if (colon >= 0 && dot > colon) display.truncate(dot);
    return display;
}

// The display's name is the user's to set, so only its hash goes into the path: it can never lead to
// another folder.
std::optional<sockaddr_un> channelAddress() {
    const QByteArray display = displayIdentity();
    if (display.isEmpty()) return std::nullopt;
    const QByteArray folder = privateFolder();
    if (folder.isEmpty()) return std::nullopt;
    const QByteArray hash = QCryptographicHash::hash(display, QCryptographicHash::Sha256).toHex().left(16);
    const QByteArray path = folder + "/pakto-" + hash + ".socket";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return address;
}

bool peerIsThisUser(int socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == getuid();
}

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

bool connectTo(const Socket& socket, const sockaddr_un& address) {
    return connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool sendAll(int socket, const QByteArray& bytes) {
    return send(socket, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// Exactly `size` bytes, or what came before the peer stopped, closed or ran out of time.
QByteArray receive(int socket, int size, Clock::duration limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    QByteArray got;
    while (got.size() < size) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{socket, POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0) break;
        char buffer[64];
        const ssize_t n =
            recv(socket, buffer, std::min<std::size_t>(sizeof buffer, static_cast<std::size_t>(size - got.size())), 0);
        if (n <= 0) break;
        got.append(buffer, static_cast<int>(n));
    }
    return got;
}

}  // namespace

// Exactly the request, and nothing after it.
bool askedForward(int socket) {
    if (receive(socket, OnePerDesktop::request().size(), kRequestLimit) != OnePerDesktop::request()) return false;
    char more = 0;
    return recv(socket, &more, 1, MSG_DONTWAIT | MSG_PEEK) <= 0;
}

struct OnePerDesktop::Channel {
    ~Channel() {
        notifier.reset();
        if (listener >= 0) close(listener);
        // The name goes with this Pakto, unless a later one has taken it over meanwhile.
        struct stat now {};
        if (!path.isEmpty() && stat(path.constData(), &now) == 0 && now.st_ino == inode) unlink(path.constData());
    }
    int listener = -1;
    QByteArray path;
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;
};

OnePerDesktop::OnePerDesktop(QObject* parent) : QObject(parent) {}
OnePerDesktop::~OnePerDesktop() = default;

OnePerDesktop::Start OnePerDesktop::handOver() {
    const std::optional<sockaddr_un> address = channelAddress();
    if (!address) return Start::First;
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Nobody listening, or a socket left by a Pakto that ended: this one is the first.
    if (socket.fd() < 0 || !connectTo(socket, *address)) return Start::First;
    if (!peerIsThisUser(socket.fd())) return Start::First;
    if (!sendAll(socket.fd(), request())) return Start::NoAnswer;
    return receive(socket.fd(), reply().size(), kReplyLimit) == reply() ? Start::HandedOver : Start::NoAnswer;
}

bool OnePerDesktop::listen() {
    const std::optional<sockaddr_un> address = channelAddress();
    if (!address) return false;
    auto channel = std::make_unique<Channel>();
    channel->listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int fd = channel->listener;
    const auto bindTo = [&] { return bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0; };
    if (fd < 0) return false;
    if (!bindTo()) {
        // A socket that answers belongs to a Pakto that started at the same moment; one that does not
        // was left by a Pakto that ended.
        const Socket probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (errno != EADDRINUSE || probe.fd() < 0 || connectTo(probe, *address)) return false;
        unlink(address->sun_path);
        if (!bindTo()) return false;
    }
    struct stat bound {};
    if (::listen(fd, 8) != 0 || stat(address->sun_path, &bound) != 0) return false;
    channel->path = address->sun_path;
    channel->inode = bound.st_ino;
    channel->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(channel->notifier.get(), &QSocketNotifier::activated, this, [this, fd] {
        while (true) {
            const Socket peer(accept4(fd, nullptr, nullptr, SOCK_CLOEXEC));
            if (peer.fd() < 0) return;
            if (!peerIsThisUser(peer.fd()) || !askedForward(peer.fd())) continue;
            sendAll(peer.fd(), reply());
            emit startedAgain();
        }
    });
    channel_ = std::move(channel);
    return true;
}

}  // namespace pakto
