// A thread's first question about the keyboard makes it ready for input: under Wine it opens the
// thread's own connection to the X server and reads the locale's compose table, which the first step
// of a batch would otherwise pay for. Asking for the scan code of Enter changes nothing.

#include <windows.h>

#include "input_thread.h"

namespace pakto {

void prepareThreadForInput() { MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC); }

}  // namespace pakto
