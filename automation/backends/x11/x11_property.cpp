#include "x11_property.h"

#include <cstring>

namespace pakto {

namespace {

// Far more than any text or list the tool reads; the length is counted in 4-byte units.
constexpr std::uint32_t kWholeProperty = 0x7fffffff / 4;

}  // namespace

std::vector<std::uint32_t> PropertyValue::items32() const {
    if (format != 32) return {};
    std::vector<std::uint32_t> list(items);
    std::memcpy(list.data(), bytes.data(), list.size() * sizeof(std::uint32_t));
    return list;
}

std::optional<PropertyValue> readProperty(X11Connection& connection, Window window, Atom property, bool take) {
    connection.throwIfLost();
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* refusal = nullptr;
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c,
        xcb_get_property(c, take ? 1 : 0, static_cast<xcb_window_t>(window), static_cast<xcb_atom_t>(property),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
        &refusal));
    connection.dropRefusal(refusal);
    if (!reply || reply->type == XCB_NONE) return std::nullopt;
    PropertyValue value;
    value.type = reply->type;
    value.format = reply->format;
    value.items = reply->value_len;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    value.bytes.assign(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return value;
}

void writeBytes(X11Connection& connection, Window window, Atom property, Atom type, std::string_view bytes) {
    xcb_change_property(connection.xcb(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        static_cast<xcb_atom_t>(property), static_cast<xcb_atom_t>(type), 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

void writeItems(X11Connection& connection, Window window, Atom property, Atom type,
                const std::vector<std::uint32_t>& items) {
    xcb_change_property(connection.xcb(), XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                        static_cast<xcb_atom_t>(property), static_cast<xcb_atom_t>(type), 32,
                        static_cast<std::uint32_t>(items.size()), items.data());
}

bool isPropertyChange(const xcb_generic_event_t& event, Window window, Atom property, std::uint8_t state) {
    if (eventType(event) != XCB_PROPERTY_NOTIFY) return false;
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    return change.window == window && change.atom == property && change.state == state;
}

}  // namespace pakto
