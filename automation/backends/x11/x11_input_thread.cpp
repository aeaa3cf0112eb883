// An X11 thread needs nothing before its first input: the connection that carries it is the desktop's,
// opened on its first use.

#include "input_thread.h"

namespace pakto {

void prepareThreadForInput() {}

}  // namespace pakto
