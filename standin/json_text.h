#pragma once
// JSON string literals for the transcript. Tests parse the transcript line by line, so every
// control character must be escaped (a raw newline inside a sent message would split its line).

#include <string>

namespace pakto::standin {

// Returns `utf8` as a quoted JSON string: quote and backslash escaped, characters below U+0020 as
// \u00XX, everything else (including non-ASCII UTF-8) passed through unchanged.
std::string jsonQuoted(const std::string& utf8);

}  // namespace pakto::standin
