#pragma once
// Window properties, the mailbox through which X clients hand each other selections: written by the
// one that converts, read (and deleted, to say "taken") by the one that asked. Both the clipboard's
// owner and its reader go through these, and the top levels' names and kinds are read with them.

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "x11_connection.h"

namespace pakto {

struct PropertyValue {
    Atom type = None;
    int format = 0;     // 8, 16 or 32
    std::string bytes;  // as the server sends them: format 32 items are 32 bits each
    std::uint32_t items = 0;

    // The items of a format-32 property (atoms, integers); empty for any other format.
    std::vector<std::uint32_t> items32() const;
};

// The whole property, deleted afterwards when `take` is set; nothing when the window has no such
// property (a property of length zero is still a value, of its type) or is gone. A lost connection
// throws.
std::optional<PropertyValue> readProperty(X11Connection& connection, Window window, Atom property, bool take);

// Sent unchecked: a requestor's window may be gone by the time they arrive, and that refusal comes in
// the connection's event stream, where the serving loop reads it with the events it belongs with.
void writeBytes(X11Connection& connection, Window window, Atom property, Atom type, std::string_view bytes);
void writeItems(X11Connection& connection, Window window, Atom property, Atom type,
                const std::vector<std::uint32_t>& items);

// Whether the event reports `state` (PropertyNewValue or PropertyDelete) of this window's property.
bool isPropertyChange(const XEvent& event, Window window, Atom property, int state);

}  // namespace pakto
