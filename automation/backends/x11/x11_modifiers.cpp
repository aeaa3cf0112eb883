#include "x11_modifiers.h"

#include <X11/keysym.h>

#include "x11_keymap.h"

namespace pakto {

namespace {

ModifierSet modifierNamedBy(KeySym keysym) {
    switch (keysym) {
        case XK_Shift_L:
        case XK_Shift_R: return modifier::kShift;
        case XK_Control_L:
        case XK_Control_R: return modifier::kControl;
        case XK_Alt_L:
        case XK_Alt_R:
        case XK_Meta_L:
        case XK_Meta_R:
        case XK_ISO_Level3_Shift:
        case XK_Mode_switch: return modifier::kAlt;
        case XK_Super_L:
        case XK_Super_R:
        case XK_Hyper_L:
        case XK_Hyper_R: return modifier::kSuper;
        default: return 0;
    }
}

}  // namespace

// The key state, the modifier map and the keymap are asked for together, one round trip for all. The
// maps are read afresh every time: the user may switch layouts, and with it both maps.
ModifierSet modifiersInKeyState(X11Connection& connection) {
    connection.throwIfLost();
    return modifiersFrom(connection, askModifiers(connection));
}

ModifiersAsked askModifiers(X11Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    return {xcb_query_keymap(c), xcb_get_modifier_mapping(c), X11Keymap::ask(connection)};
}

ModifierSet modifiersFrom(X11Connection& connection, ModifiersAsked asked) {
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* keymapError = nullptr;
    xcb_generic_error_t* mapError = nullptr;
    const XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, asked.keymap, &keymapError));
    const XcbReply<xcb_get_modifier_mapping_reply_t> map(xcb_get_modifier_mapping_reply(c, asked.map, &mapError));
    XcbReply<xcb_generic_error_t> mapRefusal(mapError);
    connection.check(keymapError, X11Action::ReadKeyboard);
    connection.check(mapRefusal.release(), X11Action::ReadKeyboard);
    const X11Keymap keysyms(connection, asked.keysyms);
    if (!keymap || !map) return 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    ModifierSet down = 0;
    for (int row = 0; row < 8; ++row) {
        if (row == LockMapIndex) continue;
        for (int i = 0; i < perModifier; ++i) {
            const KeyCode code = codes[row * perModifier + i];
            if (code != 0 && isKeyDown(keymap->keys, code)) down |= modifierNamedBy(keysyms.firstKeysymOf(code));
        }
    }
    return down;
}

}  // namespace pakto
