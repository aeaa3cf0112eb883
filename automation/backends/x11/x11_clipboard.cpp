#include "x11_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <utility>

#include "x11_selection_owner.h"

namespace pakto {

namespace {

// How long setText waits for the serving thread; the server answers in milliseconds, so running out
// means the connection hangs.
constexpr auto kSettleLimit = std::chrono::seconds(10);
// Wake up now and then while a text goes out in pieces, to give up on INCR requestors that went quiet;
// with none under way the thread sleeps until the server or the tool has something for it.
constexpr int kIdlePollMs = 1000;

std::size_t quarterOfMaxRequest(X11Connection& connection) {
    // Counted in 4-byte units, so the count itself is a quarter of the size in bytes; with the
    // server's BIG-REQUESTS, the larger limit that brings.
    return xcb_get_maximum_request_length(connection.xcb());
}

[[noreturn]] void throwServiceStopped() {
    throwPlatformFailure(PlatformReason::ClipboardServiceStopped, "the clipboard's connection to the X server is lost");
}

}  // namespace

X11Clipboard::X11Clipboard(std::size_t incrChunkSize) : connection_(X11Connection::open()) {
    if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throwPlatformFailure(PlatformReason::ClipboardServiceNotStarted, "pipe2 failed for the clipboard's thread");
    }
    incrChunkSize_ = incrChunkSize > 0 ? incrChunkSize : quarterOfMaxRequest(connection_);
    thread_ = std::thread(&X11Clipboard::serve, this);
}

X11Clipboard::~X11Clipboard() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake();
    thread_.join();
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

void X11Clipboard::setText(const std::string& utf8) { offer(textOffer(utf8)); }
void X11Clipboard::setFile(const std::string& absolutePath) { offer(fileOffer(absolutePath)); }

void X11Clipboard::offer(SelectionOffer offer) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (serverGone_) throwServiceStopped();
    offer_ = std::make_shared<const SelectionOffer>(std::move(offer));
    std::uint64_t mine = ++offersMade_;
    lock.unlock();
    wake();
    lock.lock();
    bool settled =
        settledCondition_.wait_for(lock, kSettleLimit, [&] { return offersSettled_ >= mine || serverGone_; });
    if (!settled)
        throwPlatformFailure(PlatformReason::ClipboardServiceSilent, "the clipboard's thread settled nothing");
    if (offersSettled_ < mine) throwServiceStopped();
    if (lastOfferRefused_)
        throwPlatformFailure(PlatformReason::SelectionTakenByAnother, "another client took CLIPBOARD later");
}

bool X11Clipboard::stillOwns() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (serverGone_) throwServiceStopped();
    return owning_;
}

Window X11Clipboard::ownerWindow() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ownerWindow_;
}

void X11Clipboard::wake() {
    char byte = 1;
    // A full pipe already holds a wake-up; losing this one changes nothing.
    [[maybe_unused]] ssize_t ignored = write(wakePipe_[1], &byte, 1);
}

void X11Clipboard::settle(bool owned) {
    std::lock_guard<std::mutex> lock(mutex_);
    offersSettled_ = takenOffer_;
    owning_ = owned;
    // Reads from here on are of the new offer.
    lastRead_.reset();
    lastOfferRefused_ = !owned;
    settledCondition_.notify_all();
}

std::optional<std::chrono::steady_clock::time_point> X11Clipboard::lastRead() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastRead_;
}

void X11Clipboard::noteRead() {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    lastRead_ = now;
}

void X11Clipboard::lose() {
    std::lock_guard<std::mutex> lock(mutex_);
    owning_ = false;
}

void X11Clipboard::takeNewOffer(SelectionOwner& owner) {
    std::shared_ptr<const SelectionOffer> offer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        offer.swap(offer_);
        if (offer) takenOffer_ = offersMade_;
    }
    if (offer) owner.beginOwnership(std::move(offer));
}

void X11Clipboard::serve() {
    try {
        SelectionOwner owner(
            connection_, incrChunkSize_, [this](bool owned) { settle(owned); }, [this] { lose(); },
            [this] { noteRead(); });
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ownerWindow_ = owner.window();
        }
        serveUntilStopped(owner);
        owner.release();
        // The selection is free once the serving ends; what the server refused no longer matters then.
        connection_.awaitServer();
    } catch (const std::exception&) {
        // Nothing may escape a thread; what matters is that waiting callers learn the service ended.
    }
    std::lock_guard<std::mutex> lock(mutex_);
    serverGone_ = true;
    owning_ = false;
    settledCondition_.notify_all();
}

bool X11Clipboard::stopping() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stopping_;
}

// Events, and the refusals of requests to requestors, all come in the connection's event stream.
void X11Clipboard::serveUntilStopped(SelectionOwner& owner) {
    pollfd watched[2] = {{connection_.fileDescriptor(), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    for (;;) {
        while (XcbEvent event = connection_.nextEvent()) owner.handle(*event);
        owner.transfers().dropIdleTransfers();
        if (connection_.lost() || stopping()) return;
        takeNewOffer(owner);
        xcb_flush(connection_.xcb());
        // Flushing may have read events while it waited to write; they would not wake poll().
        if (XcbEvent event = connection_.nextEvent()) {
            owner.handle(*event);
            continue;
        }
        poll(watched, 2, owner.transfers().anyUnderWay() ? kIdlePollMs : -1);
        char drained[64];
        while (read(wakePipe_[0], drained, sizeof drained) > 0) {}
    }
}

}  // namespace pakto
