#include "qt_platform_settings.h"

namespace pakto {

// Qt's X11 platform lays the window out in the pixels the desktop gives it, as the desktop expects.
void scaleToTheMonitorOnWindows() {}

}  // namespace pakto
