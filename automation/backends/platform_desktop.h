#pragma once
#include "desktop.h"

namespace pakto {

// The real desktop of this platform, made on first use. Making it connects to nothing yet: a missing
// display is reported by the first call that needs it, so the window still opens and can say so.
Desktop& platformDesktop();

}  // namespace pakto
