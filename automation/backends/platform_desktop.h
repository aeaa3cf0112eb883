#pragma once
#include <memory>

#include "desktop.h"

namespace pakto {

// The real desktop the tool drives, for its main to own: the backend that PAKTO_BACKEND chose (this
// platform's own by default), whose library defines this. Making it connects to nothing yet: a missing
// display is reported by the first call that needs it, so the window still opens and can say so.
std::unique_ptr<Desktop> makePlatformDesktop();

}  // namespace pakto
