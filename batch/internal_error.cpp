#include "internal_error.h"

#include <cstdio>
#include <string>

#include "escaped_text.h"

namespace pakto {

// The detail may hold anything, a user's text among it: escaped, it stays one line on a terminal.
AutomationError internalError(const char* detail) {
    std::string line = "Pakto: an internal error stopped the batch: ";
    appendEscaped(line, detail, EscapeRule::Terminal);
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    return AutomationError(InternalError{}, detail);
}

}  // namespace pakto
