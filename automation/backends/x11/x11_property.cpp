/*
 * Copies window properties out of Xlib's buffers into values the caller owns, and writes them by
 * replacing what was there. The readers free Xlib's buffer on success and failure alike, and
 * report an absent property as an empty optional. Format 32 data stays an array of longs in both
 * directions, which is why sizes are counted in items.
 */
#include "x11_property.h"

namespace pakto {

std::vector<long> PropertyValue::longs() const {
    if (format != 32) return {};
    const long* first = reinterpret_cast<const long*>(bytes.data());
    return std::vector<long>(first, first + items);
}

std::optional<PropertyValue> readProperty(Display* display, Window window, Atom property, bool take) {
    PropertyValue value;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is in 4-byte units, so this maximum fetches everything in one call; the server
    // deletes a property only when no bytes remain unread.
    const int status = XGetWindowProperty(display, window, property, 0, 0x7fffffff, take ? True : False,
                                          AnyPropertyType, &value.type, &value.format, &value.items, &remaining, &data);
    if (status != Success || value.type == None) {
        if (data) XFree(data);
        return std::nullopt;
    }
    // Xlib hands format 32 as longs, whatever their size on this machine.
    const std::size_t itemSize = value.format == 32 ? sizeof(long) : static_cast<std::size_t>(value.format / 8);
    // Three format 32 items take 24 bytes where a long has 8, not the 12 they take on the wire.
    if (data) value.bytes.assign(reinterpret_cast<const char*>(data), value.items * itemSize);
    if (data) XFree(data);
    return value;
}

std::optional<unsigned long> readFirstLong(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // One 4-byte unit is enough for the first item, however long the property is. On a type
    // mismatch the server returns the actual type and no items, which the test below turns into an
    // empty result.
    const int status = XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &actualFormat,
                                          &count, &remaining, &data);
    std::optional<unsigned long> value;
    // Xlib hands format 32 as longs, whatever their size on this machine.
    if (status == Success && actualType == type && actualFormat == 32 && count == 1) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) XFree(data);
    return value;
}

void writeBytes(Display* display, Window window, Atom property, Atom type, std::string_view bytes) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

void writeLongs(Display* display, Window window, Atom property, Atom type, const std::vector<long>& items) {
    // The count is of longs, not bytes; Xlib sends the low 32 bits of each.
    XChangeProperty(display, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
}

bool isPropertyChange(const XEvent& event, Window window, Atom property, int state) {
    return event.type == PropertyNotify && event.xproperty.window == window && event.xproperty.atom == property &&
           event.xproperty.state == state;
}

}  // namespace pakto
