/*
 * Builds a quoted literal, leaving the escapes to appendEscaped.
 */
#include "json_text.h"

#include "escaped_text.h"

namespace pakto::standin {

std::string jsonQuoted(const std::string& utf8) {
    std::string out;
    // Room for both quotes; escapes can still outgrow it.
    out.reserve(utf8.size() + 2);
    out += '"';
    appendEscaped(out, utf8, EscapeRule::Json);
    out += '"';
    return out;
}

}  // namespace pakto::standin
