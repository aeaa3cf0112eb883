#pragma once
// Window properties, the mailbox through which X clients hand each other selections: written by the
// one that converts, read (and deleted, to say "taken") by the one that asked. Both the clipboard's
// owner and its reader go through these, so the casts and the freeing of Xlib's copies live here once.

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pakto {

struct PropertyValue {
    Atom type = None;
    int format = 0;     // 8, 16 or 32
    std::string bytes;  // as Xlib hands them: format 32 items are longs
    unsigned long items = 0;

    // The items of a format-32 property (atoms, integers); empty for any other format.
    std::vector<long> longs() const;
};

// The whole property, deleted afterwards when `take` is set; nothing when the window has no such
// property (a property of length zero is still a value, of its type).
std::optional<PropertyValue> readProperty(Display* display, Window window, Atom property, bool take);
// The first item of a format-32 property of `type` (a window, a cardinal), left in place; nothing when
// the window has none, or one of another type or format.
std::optional<unsigned long> readFirstLong(Display* display, Window window, Atom property, Atom type);

void writeBytes(Display* display, Window window, Atom property, Atom type, std::string_view bytes);
void writeLongs(Display* display, Window window, Atom property, Atom type, const std::vector<long>& items);

// Whether the event reports `state` (PropertyNewValue or PropertyDelete) of this window's property.
bool isPropertyChange(const XEvent& event, Window window, Atom property, int state);

}  // namespace pakto
