#pragma once
// The Linux channel's listening socket served on a thread of its own. Each connection of this user
// has its own deadline to send the request, and all are read side by side without blocking, so peers
// that connect and say nothing hold up neither the window nor each other; the oldest is dropped when
// too many wait at once.

#include <functional>
#include <thread>

namespace pakto {

class RequestReader {
public:
    // Called on the reader's thread with each connection that sent exactly the request; it owns the
    // connection (a non-blocking socket) from then on.
    using Handler = std::function<void(int connection)>;

    // Serves `listener`, a non-blocking listening socket that stays the caller's.
    RequestReader(int listener, Handler handler);
    ~RequestReader();  // returns once the thread has stopped and closed what it still held
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

private:
    void run();

    int listener_;
    int wake_[2] = {-1, -1};
    Handler handler_;
    std::thread thread_;
};

}  // namespace pakto
