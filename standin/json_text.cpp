#include "json_text.h"

#include "escaped_text.h"

#include <optional>

namespace pakto::standin {

namespace {

// nlohmann::json writes five control characters by their short names; the transcript numbers them
// like every other one.
std::optional<char> controlNamed(char name) {
    switch (name) {
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return std::nullopt;
    }
}

// A backslash only ever starts an escape, and the character after it names the escape, so one pass
// from the left finds every short name (and leaves "\\n", an escaped backslash before an n, alone).
std::string withControlsNumbered(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    std::size_t done = 0;
    for (std::size_t slash; (slash = json.find('\\', done)) != std::string::npos; done = slash + 2) {
        out.append(json, done, slash - done);
        const char name = json[slash + 1];
        if (const std::optional<char> control = controlNamed(name)) {
            appendUnicodeEscape(out, static_cast<char16_t>(*control));
        } else {
            out += '\\';
            out += name;
        }
    }
    out.append(json, done, std::string::npos);
    return out;
}

}  // namespace

std::string jsonText(const nlohmann::ordered_json& value) {
    return withControlsNumbered(value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

std::string jsonQuoted(const std::string& utf8) { return jsonText(utf8); }

}  // namespace pakto::standin
