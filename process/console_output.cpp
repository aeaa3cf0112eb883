#include "console_output.h"

#include <algorithm>

namespace pakto {

namespace {

bool holds(const std::vector<unsigned long>& processes, unsigned long process) {
    return std::find(processes.begin(), processes.end(), process) != processes.end();
}

}  // namespace

bool consoleStillWaits(const ConsoleAtAttach& atAttach, const ConsoleNow& now) {
    if (atAttach.parent == 0 || !now.parentRuns || !holds(now.attached, atAttach.parent)) return false;
    return std::all_of(now.attached.begin(), now.attached.end(), [&atAttach, &now](unsigned long process) {
        return process == atAttach.self || holds(atAttach.attached, process) || holds(now.ownChildren, process);
    });
}

}  // namespace pakto
