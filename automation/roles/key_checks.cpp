/*
 * Gathers the readings through one call per role, in a fixed order; a reading not asked for costs
 * no call and keeps its default from KeyCheckReadings.
 */
#include "key_checks.h"

namespace pakto {

KeyCheckReadings readKeyChecksOneByOne(MonitorInfo& monitors, WindowInfo& windows, InputWatch& watch,
                                       Clipboard& clipboard, KeyCheckAsk ask) {
    KeyCheckReadings now;
    now.pointer = monitors.pointerPosition();
    if (ask.activeApplication) now.activeApplication = windows.activeApplication();
    now.modifiers = watch.modifiersDown();
    if (ask.clipboardOwner) now.clipboardStillOurs = clipboard.clipboardStillOurs();
    return now;
}

}  // namespace pakto
