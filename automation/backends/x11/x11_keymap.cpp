#include "x11_keymap.h"

namespace pakto {

namespace {

// The rows of key codes first to first + count - 1; a refusal only means "cannot tell".
XcbReply<xcb_get_keyboard_mapping_reply_t> rowsOf(X11Connection& connection, int first, int count) {
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* refusal = nullptr;
    XcbReply<xcb_get_keyboard_mapping_reply_t> rows(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count)), &refusal));
    connection.dropRefusal(refusal);
    return rows;
}

}  // namespace

KeySym firstKeysymOf(X11Connection& connection, int keycode) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    if (keycode < setup->min_keycode || keycode > setup->max_keycode) return NoSymbol;
    const auto row = rowsOf(connection, keycode, 1);
    if (!row || row->keysyms_per_keycode == 0) return NoSymbol;
    return xcb_get_keyboard_mapping_keysyms(row.get())[0];
}

KeyCode keycodeOf(X11Connection& connection, KeySym keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const auto rows = rowsOf(connection, first, count);
    if (!rows) return 0;
    const int perKey = rows->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(rows.get());
    for (int level = 0; level < perKey; ++level)
        for (int key = 0; key < count; ++key)
            if (keysyms[key * perKey + level] == keysym) return static_cast<KeyCode>(first + key);
    return 0;
}

}  // namespace pakto
