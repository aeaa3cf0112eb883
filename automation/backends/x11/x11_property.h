#pragma once
// Window properties, the mailbox through which X clients hand each other selections: written by the
// one that converts, read (and deleted, to say "taken") by the one that asked. Both the clipboard's
// owner and its reader go through these, and the top levels' names and kinds are read with them. The
// events that tell of a property's change are read here too, as XCB hands them over.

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

// The kind of an event as XCB hands it over, whether the server made it or another client sent it;
// 0 is a refusal.
inline std::uint8_t eventType(const xcb_generic_event_t& event) {
    return static_cast<std::uint8_t>(event.response_type & 0x7f);
}

// Whether the event reports `state` (XCB_PROPERTY_NEW_VALUE or XCB_PROPERTY_DELETE) of this window's
// property.
bool isPropertyChange(const xcb_generic_event_t& event, Window window, Atom property, std::uint8_t state);

}  // namespace pakto
