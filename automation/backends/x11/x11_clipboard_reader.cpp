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

// Unchecked: the window is the reader's own, so a refusal could only say it is gone already, and that
// would come in the event stream the reader drops.
void X11ClipboardReader::closeWindow() {
    if (!connection_.lost()) xcb_destroy_window(connection_.xcb(), static_cast<xcb_window_t>(window_));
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
    connection_.check(error, X11Action::ReadClipboardOwner);
    // The clipboard watch asks this often, so what the connection's replies brought along goes here,
    // not only at the next read of the text.
    dropQueuedEvents();
    return owner ? static_cast<Window>(owner->owner) : None;
}

std::optional<std::string> X11ClipboardReader::text() {
    connection_.throwIfLost();
    // What an earlier read left behind (its own property changes, an answer that came too late) must
    // not pass for this one's.
    dropQueuedEvents();
    xcb_connection_t* c = connection_.xcb();
    const auto window = static_cast<xcb_window_t>(window_);
    const auto property = static_cast<xcb_atom_t>(property_);
    const xcb_void_cookie_t cleared = xcb_delete_property_checked(c, window, property);
    const xcb_void_cookie_t asked =
        xcb_convert_selection_checked(c, window, static_cast<xcb_atom_t>(clipboard_),
                                      static_cast<xcb_atom_t>(utf8String_), property, XCB_CURRENT_TIME);
    connection_.check(cleared, X11Action::ReadClipboardOwner);
    connection_.check(asked, X11Action::ReadClipboardOwner);
    const XcbEvent answer =
        awaitEvent([](const xcb_generic_event_t& e) { return eventType(e) == XCB_SELECTION_NOTIFY; });
    if (!answer || reinterpret_cast<const xcb_selection_notify_event_t&>(*answer).property == XCB_NONE)
        return std::nullopt;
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
        if (!awaitEvent([&](const xcb_generic_event_t& e) {
                return isPropertyChange(e, window_, property_, XCB_PROPERTY_NEW_VALUE);
            }))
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

XcbEvent X11ClipboardReader::awaitEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
        while (XcbEvent event = connection_.nextEvent()) {
            if (isForWindow(*event) && wanted(*event)) return event;
        }
        // A server gone while the answer is awaited is a lost connection, not an owner that said nothing.
        connection_.throwIfLost();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        pollfd watched{connection_.fileDescriptor(), POLLIN, 0};
        poll(&watched, 1, static_cast<int>(left.count()));
    }
}

// The reader's window hears its own property changes and the owner's answers; nothing else on this
// connection is waited for.
bool X11ClipboardReader::isForWindow(const xcb_generic_event_t& event) const {
    switch (eventType(event)) {
        case XCB_PROPERTY_NOTIFY: return reinterpret_cast<const xcb_property_notify_event_t&>(event).window == window_;
        case XCB_SELECTION_NOTIFY:
            return reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window_;
        default: return false;
    }
}

void X11ClipboardReader::dropQueuedEvents() {
    while (connection_.nextEvent()) {}
}

}  // namespace pakto
