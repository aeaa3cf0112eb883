/*
 * Escapes UTF-8 text in a single forward scan. For each position appendEscaped tries shortEscape
 * first, then numberedAt; where neither matches, the byte joins a pending run that is copied whole
 * before the next escape or at the end.
 */
#include "escaped_text.h"

namespace pakto {

namespace {

const char* shortEscape(unsigned char c, EscapeRule rule) {
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        default: break;
    }
    if (rule != EscapeRule::Terminal) return nullptr;
    switch (c) {
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

// A character the rule shows by number: its UTF-16 unit and how many bytes it takes in UTF-8. C1
// controls are C2 80..C2 9F in UTF-8, the line and paragraph separators E2 80 A8 and E2 80 A9.
struct Numbered {
    std::size_t length = 0;  // 0: passed through
    char16_t unit = 0;
};

Numbered numberedAt(std::string_view s, std::size_t at, EscapeRule rule) {
    // Past the end reads as 0, so a sequence cut off there matches nothing and passes through.
    const auto byte = [&](std::size_t i) -> unsigned { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    const unsigned c = byte(at);
    if (c < 0x20) return {1, static_cast<char16_t>(c)};
    if (rule != EscapeRule::Terminal) return {};
    if (c == 0x7F) return {1, u'\x7f'};
    const unsigned next = byte(at + 1), third = byte(at + 2);
    // After C2 the second byte equals the code point: C2 85 is U+0085.
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F) return {2, static_cast<char16_t>(next)};
    // E2 80 A8 gives 0x2000 + 0xA8 - 0x80 = 0x2028.
    if (c == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9))
        return {3, static_cast<char16_t>(0x2000 + third - 0x80)};
    return {};
}

}  // namespace

void appendUnicodeEscape(std::string& out, char16_t unit) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

void appendEscaped(std::string& out, std::string_view utf8, EscapeRule rule) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char* escape = shortEscape(static_cast<unsigned char>(utf8[i]), rule);
        const Numbered numbered = escape ? Numbered{1, 0} : numberedAt(utf8, i, rule);
        if (numbered.length == 0) {
            // Single-byte steps are enough, as UTF-8 continuation bytes (80..BF) never match a
            // first-byte test.
            ++i;
            continue;
        }
        out.append(utf8, runStart, i - runStart);
        if (escape)
            out += escape;
        else
            appendUnicodeEscape(out, numbered.unit);
        i += numbered.length;
        runStart = i;
    }
    out.append(utf8, runStart, utf8.size() - runStart);
}

}  // namespace pakto
