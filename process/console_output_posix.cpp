#include "console_output.h"

namespace pakto {

// A Linux program started from a terminal writes there already.
void attachStandardOutputToParentConsole() {}

// A terminal sends SIGINT to its foreground process group alone, which a shell back at its prompt has
// taken for itself.
bool consoleStillWaitsForThisProcess() { return true; }

}  // namespace pakto
