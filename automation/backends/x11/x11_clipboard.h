#pragma once
// The clipboard of the X11 backend. On X11 the clipboard is not a store: the application that copied
// must itself answer every paste, for as long as it owns the CLIPBOARD selection. The tool's own
// threads are busy (the batch thread sleeps in its waits, the GUI thread is blocked by the batch), so
// a thread of its own with a connection of its own owns the selection and serves it, reading that
// connection's events through XCB. No connection is shared between threads, so Xlib needs no thread
// locking (no XInitThreads).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "x11_connection.h"
#include "x11_selection_offer.h"

namespace pakto {

class SelectionOwner;

class X11Clipboard {
public:
    // Opens the serving connection and starts the serving thread. Offers longer than `incrChunkSize`
    // go over in pieces of this size (INCR); 0 means a quarter of the largest request the server
    // takes, so that one piece never comes near the limit. Throws AutomationError.
    explicit X11Clipboard(std::size_t incrChunkSize = 0);
    // Gives up the selection and stops the serving thread.
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Returns once this process owns the clipboard with `utf8` on offer; throws AutomationError if
    // the selection could not be taken.
    void setText(const std::string& utf8);
    // The same with the file at `absolutePath` on offer, as a file manager offers one.
    void setFile(const std::string& absolutePath);
    // Whether the offer of the last setText or setFile is still there: the serving thread has seen no
    // SelectionClear since. A clear still on its way is not known yet; the owner's window, asked of
    // the server, tells that. Once the serving has ended nobody serves the offer, and whether another
    // program wrote the clipboard since cannot be told: that throws, as setText does then.
    bool stillOwns() const;
    // The window that owns the selection while the tool does; None before the serving thread made it.
    Window ownerWindow() const;
    // When a requestor was last handed the last offer, on the steady clock; the serving
    // thread notes each read as it answers it.
    std::optional<std::chrono::steady_clock::time_point> lastRead() const;

private:
    void offer(SelectionOffer offer);
    void serve();
    void serveUntilStopped(SelectionOwner& owner);
    bool stopping() const;
    void takeNewOffer(SelectionOwner& owner);
    void settle(bool owned);
    void lose();
    void noteRead();
    void wake();

    X11Connection connection_;
    int wakePipe_[2] = {-1, -1};
    std::size_t incrChunkSize_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable settledCondition_;
    std::shared_ptr<const SelectionOffer> offer_;  // handed to the serving thread, not yet taken
    std::uint64_t offersMade_ = 0, offersSettled_ = 0;
    std::uint64_t takenOffer_ = 0;
    bool lastOfferRefused_ = false;
    bool owning_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastRead_;
    Window ownerWindow_ = None;
    bool stopping_ = false;
    bool serverGone_ = false;

    std::thread thread_;
};

}  // namespace pakto
