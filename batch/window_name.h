#pragma once
// How a window of the desktop is named to the user: 「微信（WeChat.exe）」, its title and its program.

#include <QString>

#include "window_info.h"

namespace pakto {

// Either part alone when the other is unknown; 「未知程序」 when both are.
QString windowName(const WindowDescription& window);

}  // namespace pakto
