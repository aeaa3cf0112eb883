#include "x11_modifiers.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace pakto {

namespace {

ModifierSet modifierOf(KeySym keysym) {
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

ModifierSet modifiersDown(X11Connection& connection) {
    connection.throwIfLost();
    Display* display = connection.display();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    // Read afresh every time: the user may switch layouts, and with it the modifier map.
    XModifierKeymap* map = XGetModifierMapping(display);
    connection.throwIfFailed(X11Action::ReadKeyboard);
    ModifierSet down = 0;
    for (int row = 0; map && row < 8; ++row) {
        if (row == LockMapIndex) continue;
        for (int i = 0; i < map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[row * map->max_keypermod + i];
            if (code != 0 && isKeyDown(keys, code)) down |= modifierOf(XkbKeycodeToKeysym(display, code, 0, 0));
        }
    }
    if (map) XFreeModifiermap(map);
    return down;
}

}  // namespace pakto
