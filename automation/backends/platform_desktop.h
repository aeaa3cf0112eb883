#pragma once
#include <memory>

#include "desktop.h"

namespace pakto {

// The real desktop of this platform, for the tool's main to own. Making it connects to nothing yet: a
// missing display is reported by the first call that needs it, so the window still opens and can say so.
std::unique_ptr<Desktop> makePlatformDesktop();

}  // namespace pakto
