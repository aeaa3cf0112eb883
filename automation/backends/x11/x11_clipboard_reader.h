#pragma once
// The CLIPBOARD as any other application sees it, for the clipboard watch: who owns it now, and the
// text its owner hands out, whole or in pieces (INCR, as clipboard managers send long texts). Runs on
// the batch thread's connection, with a window of its own to receive the text; the tool's serving
// thread answers requests meanwhile, so asking while the tool itself owns the clipboard does not
// deadlock. The reader is the one part that reads that connection's events, through XCB: its
// window's, and any other is dropped as it comes, so none piles up.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <functional>
#include <optional>
#include <string>

#include "x11_connection.h"

namespace pakto {

class X11ClipboardReader {
public:
    explicit X11ClipboardReader(X11Connection& connection);
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    Window owner();
    // The same reading asked for, and its answer awaited later, so that others can go with it.
    xcb_get_selection_owner_cookie_t askOwner();
    Window ownerFrom(xcb_get_selection_owner_cookie_t asked);
    // The owner's UTF-8 text; nothing when there is no owner, it refuses, does not answer (or send
    // its next piece) within kAnswerLimit, or sends what is not 8-bit text: a text that cannot be
    // read is not the tool's.
    std::optional<std::string> text();

private:
    std::optional<std::string> receivePieces();
    // Waits up to kAnswerLimit for an event of the reader's window that `wanted` accepts; the events
    // it passes over are dropped. A broken connection throws.
    XcbEvent awaitEvent(const std::function<bool(const xcb_generic_event_t&)>& wanted);
    bool isForWindow(const xcb_generic_event_t& event) const;
    void dropQueuedEvents();
    void openWindow();
    void closeWindow();

    X11Connection& connection_;
    Window window_ = None;
    Atom clipboard_, utf8String_, property_, incr_;
};

}  // namespace pakto
