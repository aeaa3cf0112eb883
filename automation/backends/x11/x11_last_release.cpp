// The X11 last release: a connection of its own to the display, opened through XCB and then never
// used by XCB again, and XTEST requests laid out by hand and written to its socket with send(2), which
// a signal handler may call; with MSG_NOSIGNAL, so that a server gone meanwhile does not end a
// crashing process with SIGPIPE instead of its own signal. A connection of its own, because the
// desktop's may be half-way through a request of its own when the process dies. A server that finds a
// connection closed drops what it had not read of it yet, so the releases are followed by a
// GetInputFocus, and its reply, awaited with poll(2) and read(2), says they were handled: only then
// may the process go.

#include <poll.h>
#include <sys/socket.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "last_release.h"
#include "x11_input_code.h"

namespace pakto {

namespace {

std::atomic<int> releaseSocket{-1};
std::atomic<std::uint8_t> xtestOpcode{0};

xcb_test_fake_input_request_t releaseRequest(InputCode code) {
    xcb_test_fake_input_request_t request{};
    request.major_opcode = xtestOpcode.load();
    request.minor_opcode = XCB_TEST_FAKE_INPUT;
    request.length = sizeof request / 4;
    request.type = isX11Button(code) ? XCB_BUTTON_RELEASE : XCB_KEY_RELEASE;
    request.detail = x11Detail(code);
    request.time = XCB_CURRENT_TIME;
    request.root = XCB_NONE;
    return request;
}

void writeWhole(int socket, const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t written = send(socket, bytes, size, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Every answer of the server is 32 bytes here: the reply to GetInputFocus has nothing more, and the
// connection selects no event, so only the errors of a release (a key code no longer in the keymap)
// come before it.
void awaitHandled(int socket) noexcept {
    constexpr std::uint8_t kGetInputFocus = 43;
    constexpr std::uint8_t kReply = 1;
    constexpr int kLongestWaitMs = 1000;
    struct {
        std::uint8_t opcode = kGetInputFocus;
        std::uint8_t unused = 0;
        std::uint16_t length = 1;
    } request;
    writeWhole(socket, reinterpret_cast<const char*>(&request), sizeof request);
    std::uint8_t answer[32];
    std::size_t got = 0;
    for (;;) {
        pollfd readable{socket, POLLIN, 0};
        const int ready = poll(&readable, 1, kLongestWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        const ssize_t received = recv(socket, answer + got, sizeof answer - got, 0);
        if (received < 0 && errno == EINTR) continue;
        if (received <= 0) return;
        got += static_cast<std::size_t>(received);
        if (got < sizeof answer) continue;
        if (answer[0] == kReply) return;
        got = 0;
    }
}

}  // namespace

bool prepareLastRelease() {
    if (releaseSocket.load() >= 0) return true;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        std::fputs("Pakto: no connection of its own to the X server for a last release\n", stderr);
        return false;
    }
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(connection, &xcb_test_id);
    if (!xtest || !xtest->present) {
        xcb_disconnect(connection);
        std::fputs("Pakto: the X server has no XTEST for a last release\n", stderr);
        return false;
    }
    // Left open for the life of the process; the connection is never freed, as a handler may be using it.
    xtestOpcode.store(xtest->major_opcode);
    releaseSocket.store(xcb_get_file_descriptor(connection));
    return true;
}

void sendLastRelease(const InputCode* codes, std::size_t count) noexcept {
    const int socket = releaseSocket.load();
    if (socket < 0 || count == 0) return;
    const int savedErrno = errno;
    for (std::size_t i = count; i-- > 0;) {
        const xcb_test_fake_input_request_t request = releaseRequest(codes[i]);
        writeWhole(socket, reinterpret_cast<const char*>(&request), sizeof request);
    }
    awaitHandled(socket);
    errno = savedErrno;
}

}  // namespace pakto
