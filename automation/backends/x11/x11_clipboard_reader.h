#pragma once
// The CLIPBOARD as any other application sees it, for the clipboard watch: who owns it now, and the
// text its owner hands out. Runs on the batch thread's connection, with a window of its own to
// receive the text; the tool's serving thread answers requests meanwhile, so asking while the tool
// itself owns the clipboard does not deadlock.

#include <X11/Xlib.h>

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
    // The owner's UTF-8 text; nothing when there is no owner, it refuses, does not answer within
    // kAnswerLimit, or sends the text in pieces (INCR): a text that cannot be read is not the tool's.
    std::optional<std::string> text();

private:
    bool awaitAnswer();

    X11Connection& connection_;
    Window window_ = None;
    Atom clipboard_, utf8String_, property_, incr_;
};

}  // namespace pakto
