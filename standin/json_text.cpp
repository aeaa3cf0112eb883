#include "json_text.h"

namespace pakto::standin {

namespace {

void appendControlEscape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0x0f];
}

}  // namespace

std::string jsonQuoted(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            appendControlEscape(out, c);
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

}  // namespace pakto::standin
