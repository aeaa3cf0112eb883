#pragma once
// The five operations that work the messaging client through the desktop, each a fixed list of steps
// with fixed waits, and the one-time set-up of the input layer's global pause. Texts are UTF-8.

#include <string>

#include "desktop.h"

namespace myfuction {

// Must run once before any operation: binds the operations to a desktop and sets the 0.1 s pause that
// follows every call of the input-synthesis layer.
void setup(pakto::Desktop& desktop);

// Throws pakto::AutomationError when this desktop cannot take synthesized input or serve the clipboard.
void check_ready();

void input(const std::string& text);
void click(int x, int y);
void return_wechat_window();
void wechat_search(const std::string& text);
void wechat_send(const std::string& text);

}  // namespace myfuction
