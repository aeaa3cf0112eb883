#pragma once
// The one door from the automation to a desktop. Every synthesized event, clipboard write and sleep of
// the tool passes through here, so a backend can be a real desktop (X11, Windows) or a recorder with a
// virtual clock that tests read back without waiting. A backend only does what it is told: what is
// held down and when a wait ends are the automation's to know.
//
// A backend implements Desktop, and so every call of every role: none has a default answer, so a
// backend that leaves one out does not build. Each part of the automation takes only the roles it
// uses (AutomationContext hands them out), so its constructor shows what of the desktop it can touch.

#include "clipboard.h"
#include "clock.h"
#include "input_watch.h"
#include "key_checks.h"
#include "monitor_info.h"
#include "ready_check.h"
#include "synthetic_input.h"
#include "window_info.h"

namespace pakto {

class Desktop : public ReadyCheck,
                public SyntheticInput,
                public Clipboard,
                public Clock,
                public MonitorInfo,
                public InputWatch,
                public WindowInfo,
                public KeyCheckReading {};

}  // namespace pakto
