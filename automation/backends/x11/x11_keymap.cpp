#include "x11_keymap.h"

namespace pakto {

namespace {

int firstCodeOf(X11Connection& connection) { return xcb_get_setup(connection.xcb())->min_keycode; }

int codesOf(X11Connection& connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    return setup->max_keycode - setup->min_keycode + 1;
}

}  // namespace

xcb_get_keyboard_mapping_cookie_t X11Keymap::ask(X11Connection& connection) {
    return xcb_get_keyboard_mapping(connection.xcb(), static_cast<xcb_keycode_t>(firstCodeOf(connection)),
                                    static_cast<std::uint8_t>(codesOf(connection)));
}

X11Keymap::X11Keymap(X11Connection& connection, xcb_get_keyboard_mapping_cookie_t asked)
    : firstCode_(firstCodeOf(connection)), codes_(codesOf(connection)) {
    xcb_generic_error_t* refusal = nullptr;
    rows_.reset(xcb_get_keyboard_mapping_reply(connection.xcb(), asked, &refusal));
    connection.dropRefusal(refusal);
}

KeySym X11Keymap::firstKeysymOf(int keycode) const {
    if (!rows_ || rows_->keysyms_per_keycode == 0 || keycode < firstCode_ || keycode >= firstCode_ + codes_)
        return NoSymbol;
    return xcb_get_keyboard_mapping_keysyms(rows_.get())[(keycode - firstCode_) * rows_->keysyms_per_keycode];
}

KeyCode X11Keymap::keycodeOf(KeySym keysym) const {
    if (!rows_) return 0;
    const int perKey = rows_->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(rows_.get());
    for (int level = 0; level < perKey; ++level)
        for (int key = 0; key < codes_; ++key)
            if (keysyms[key * perKey + level] == keysym) return static_cast<KeyCode>(firstCode_ + key);
    return 0;
}

KeySym firstKeysymOf(X11Connection& connection, int keycode) {
    return X11Keymap(connection, X11Keymap::ask(connection)).firstKeysymOf(keycode);
}

KeyCode keycodeOf(X11Connection& connection, KeySym keysym) {
    return X11Keymap(connection, X11Keymap::ask(connection)).keycodeOf(keysym);
}

}  // namespace pakto
