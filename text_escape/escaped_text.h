#pragma once
// Quoted text written for a program or a person to read back: the tool's diagnostic lists on standard
// output, and the \u00XX form of the control characters in the stand-in's transcript. One escaper
// serves every reader; what each must escape is its rule.
// Qt-free, below both programs, so that neither stands on the other.

#include <string>
#include <string_view>

namespace pakto {

enum class EscapeRule {
    // What JSON requires and nothing else: quote and backslash, every character below U+0020 as
    // \u00XX. A reader that parses line by line never sees a raw line feed.
    Json,
    // For a terminal or a line-based reader, which act on what they should show: quote and backslash,
    // \n \r \t by their short names, every other C0 and C1 control, DEL and the line and paragraph
    // separators as \uXXXX.
    Terminal,
};

// Appends `utf8` escaped by `rule`; every other character, non-ASCII included, is passed through
// unchanged. Plain runs are copied whole, so a text of many megabytes costs one pass.
void appendEscaped(std::string& out, std::string_view utf8, EscapeRule rule);

// Appends \uXXXX (lower-case hex) for one UTF-16 unit: what a character that has no UTF-8 form of its
// own, half of a surrogate pair, is shown as.
void appendUnicodeEscape(std::string& out, char16_t unit);

}  // namespace pakto
