// Windows brings the tool's window forward and gives it the focus through Qt's activation alone.

#include "own_window_focus.h"

namespace pakto {

void focusOwnWindowWithoutWindowManager(std::uintptr_t) {}

}  // namespace pakto
