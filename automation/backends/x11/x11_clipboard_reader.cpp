#include "x11_clipboard_reader.h"

#include <poll.h>

#include <chrono>

#include "x11_incr.h"
#include "x11_property.h"

namespace pakto {

namespace {

// An owner answers, and sends each next piece, within milliseconds; one that takes longer is as good
// as none.
constexpr auto kAnswerLimit = std::chrono::milliseconds(1000);
// Far beyond any text the tool sends; an owner handing out more is not serving the tool's text.
constexpr std::size_t kLargestText = std::size_t(256) << 20;

}  // namespace

X11ClipboardReader::X11ClipboardReader(X11Connection& connection)
    : connection_(connection), clipboard_(connection.atom("CLIPBOARD")), utf8String_(connection.atom("UTF8_STRING")),
      property_(connection.atom("_PAKTO_CLIPBOARD_READ")), incr_(connection.atom("INCR")) {
    openWindow();
}

X11ClipboardReader::~X11ClipboardReader() { closeWindow(); }

// It exists to receive the owner's answer, and its property changes, which pace a transfer in pieces.
void X11ClipboardReader::openWindow() { window_ = connection_.createHiddenWindow(); }

void X11ClipboardReader::closeWindow() {
    if (!connection_.lost()) XDestroyWindow(connection_.display(), window_);
}

Window X11ClipboardReader::owner() {
    connection_.throwIfLost();
    return ownerFrom(askOwner());
}

xcb_get_selection_owner_cookie_t X11ClipboardReader::askOwner() {
    return xcb_get_selection_owner(connection_.xcb(), static_cast<xcb_atom_t>(clipboard_));
}

Window X11ClipboardReader::ownerFrom(xcb_get_selection_owner_cookie_t asked) {
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_.xcb(), asked, &error));
    connection_.throwIfRefused(error, X11Action::ReadClipboardOwner);
    connection_.throwIfFailed(X11Action::ReadClipboardOwner);
    return owner ? static_cast<Window>(owner->owner) : None;
}

std::optional<std::string> X11ClipboardReader::text() {
    connection_.throwIfLost();
    Display* display = connection_.display();
    // What an earlier read left behind (its own property changes, an answer that came too late) must
    // not pass for this one's.
    dropQueuedEvents();
    XDeleteProperty(display, window_, property_);
    XConvertSelection(display, clipboard_, utf8String_, property_, window_, CurrentTime);
    XFlush(display);
    const std::optional<XEvent> answer = awaitEvent([](const XEvent& e) { return e.type == SelectionNotify; });
    if (!answer || answer->xselection.property == None) return std::nullopt;
    std::optional<PropertyValue> value = readProperty(connection_, window_, property_, true);
    if (!value) return std::nullopt;
    if (value->type == incr_) return receivePieces();
    if (value->format != 8) return std::nullopt;
    return std::move(value->bytes);
}

// Taking the INCR announcement deleted it, which asks the owner for the first piece; taking each piece
// asks for the next. A notice of a new value may come for a piece already taken, so a read that finds
// no property waits on.
std::optional<std::string> X11ClipboardReader::receivePieces() {
    IncrReceipt receipt(kLargestText);
    for (;;) {
        if (!awaitEvent([&](const XEvent& e) { return isPropertyChange(e, window_, property_, PropertyNewValue); }))
            break;
        const std::optional<PropertyValue> piece = readProperty(connection_, window_, property_, true);
        if (!piece) continue;
        const IncrReceipt::Step step = receipt.add(*piece);
        if (step == IncrReceipt::Step::Done) return receipt.take();
        if (step == IncrReceipt::Step::Refused) break;
    }
    // A transfer given up on leaves with its window, so that the owner's late pieces land nowhere.
    if (!connection_.lost()) {
        closeWindow();
        openWindow();
    }
    return std::nullopt;
}

std::optional<XEvent> X11ClipboardReader::awaitEvent(const std::function<bool(const XEvent&)>& wanted) {
    Display* display = connection_.display();
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        XEvent event;
        while (XCheckWindowEvent(display, window_, PropertyChangeMask, &event) ||
               XCheckTypedWindowEvent(display, window_, SelectionNotify, &event)) {
            if (wanted(event)) return event;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || connection_.lost()) return std::nullopt;
        pollfd watched{ConnectionNumber(display), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(left.count()));
        XEventsQueued(display, QueuedAfterReading);
    }
}

void X11ClipboardReader::dropQueuedEvents() {
    XEvent event;
    while (XCheckWindowEvent(connection_.display(), window_, PropertyChangeMask, &event) ||
           XCheckTypedWindowEvent(connection_.display(), window_, SelectionNotify, &event)) {}
}

}  // namespace pakto
