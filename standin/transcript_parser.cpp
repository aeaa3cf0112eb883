#include "transcript_parser.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace pakto::standin {

namespace {

// A value of the transcript's flat objects: a string, a number (kept as its digits) or null.
struct Value {
    enum class Type { String, Number, Null } type = Type::Null;
    std::string text;
};

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// Walks one line from left to right; every method throws TranscriptError at the first surprise.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    std::map<std::string, Value> object() {
        std::map<std::string, Value> members;
        expect('{');
        if (!take('}')) {
            do {
                const std::string key = string();
                expect(':');
                if (!members.emplace(key, value()).second) {
                    fail("the key \"" + key + "\" twice");
                }
            } while (take(','));
            expect('}');
        }
        skipSpace();
        if (at_ != line_.size()) {
            fail("text after the object");
        }
        return members;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw TranscriptError(what + " at character " + std::to_string(at_ + 1) + " of: " + line_);
    }

    void skipSpace() {
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t' || line_[at_] == '\r')) {
            ++at_;
        }
    }

    bool take(char c) {
        skipSpace();
        if (at_ < line_.size() && line_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) {
            fail(std::string("expected '") + c + "'");
        }
    }

    Value value() {
        skipSpace();
        if (at_ < line_.size() && line_[at_] == '"') {
            return {Value::Type::String, string()};
        }
        if (line_.compare(at_, 4, "null") == 0) {
            at_ += 4;
            return {};
        }
        return {Value::Type::Number, number()};
    }

    std::string number() {
        const std::size_t start = at_;
        while (at_ < line_.size() && (std::isdigit(static_cast<unsigned char>(line_[at_])) || line_[at_] == '.')) {
            ++at_;
        }
        if (at_ == start) {
            fail("expected a string, a number or null");
        }
        return line_.substr(start, at_ - start);
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (at_ >= line_.size()) {
                fail("a string without its closing quote");
            }
            const char c = line_[at_++];
            if (c == '"') {
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("a raw control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            escape(out);
        }
    }

    void escape(std::string& out) {
        if (at_ >= line_.size()) {
            fail("a string without its closing quote");
        }
        const char c = line_[at_++];
        switch (c) {
            case '"':
            case '\\':
            case '/': out += c; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default: fail(std::string("an unknown escape \\") + c);
        }
        std::uint32_t code = hex4();
        if (code >= 0xd800 && code < 0xdc00 && line_.compare(at_, 2, "\\u") == 0) {
            at_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xdc00 || low >= 0xe000) {
                fail("half a surrogate pair");
            }
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
        } else if (code >= 0xd800 && code < 0xe000) {
            fail("half a surrogate pair");
        }
        appendUtf8(out, code);
    }

    std::uint32_t hex4() {
        if (at_ + 4 > line_.size()) {
            fail("a \\u escape cut short");
        }
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = line_[at_++];
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) {
                fail("a \\u escape with a non-hex digit");
            }
            code = code * 16 + static_cast<std::uint32_t>(digit);
        }
        return code;
    }

    const std::string& line_;
    std::size_t at_ = 0;
};

[[noreturn]] void badLine(const std::string& what, const std::string& line) {
    throw TranscriptError(what + ": " + line);
}

const Value& member(const std::map<std::string, Value>& members, const char* key, const std::string& line) {
    const auto found = members.find(key);
    if (found == members.end()) {
        badLine(std::string("no \"") + key + "\"", line);
    }
    return found->second;
}

// "1234.567" milliseconds, exactly, in microseconds (no floating point, no locale).
std::int64_t microsFromMillis(const std::string& digits, const std::string& line) {
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    if (whole.empty() || fraction.find('.') != std::string::npos || fraction.size() > 3) {
        badLine("\"t\" is not milliseconds with at most three decimals", line);
    }
    fraction.resize(3, '0');
    return std::stoll(whole) * 1000 + std::stoll(fraction);
}

std::optional<std::string> optionalString(const Value& value, const char* key, const std::string& line) {
    if (value.type == Value::Type::Null) {
        return std::nullopt;
    }
    if (value.type != Value::Type::String) {
        badLine(std::string("\"") + key + "\" is neither a string nor null", line);
    }
    return value.text;
}

// "path" and "size" come together, on a paste or a send only; the path a string, the size whole bytes
// or null.
void readFile(const std::map<std::string, Value>& members, TranscriptEntry& entry, const std::string& line) {
    const bool hasPath = members.count("path") > 0;
    if (hasPath != (members.count("size") > 0)) {
        badLine("\"path\" and \"size\" come together", line);
    }
    if (!hasPath) {
        return;
    }
    if (entry.kind != ReplyKind::Paste && entry.kind != ReplyKind::Send) {
        badLine("a file belongs to a paste or a send", line);
    }
    entry.path = optionalString(members.at("path"), "path", line);
    if (!entry.path) {
        badLine("\"path\" is null", line);
    }
    const Value& size = members.at("size");
    if (size.type == Value::Type::Null) {
        return;
    }
    if (size.type != Value::Type::Number || size.text.find('.') != std::string::npos) {
        badLine("\"size\" is neither whole bytes nor null", line);
    }
    entry.size = std::stoull(size.text);
}

}  // namespace

TranscriptEntry parseTranscriptLine(const std::string& line) {
    const std::map<std::string, Value> members = LineReader(line).object();
    for (const auto& [key, value] : members) {
        if (key != "t" && key != "wall_ms" && key != "kind" && key != "chat" && key != "field" && key != "text" &&
            key != "path" && key != "size") {
            badLine("an unknown key \"" + key + "\"", line);
        }
    }
    TranscriptEntry entry;
    const Value& t = member(members, "t", line);
    const Value& wall = member(members, "wall_ms", line);
    if (t.type != Value::Type::Number || wall.type != Value::Type::Number || wall.text.find('.') != std::string::npos) {
        badLine("\"t\" or \"wall_ms\" is not a number of the right form", line);
    }
    entry.steadyMicros = microsFromMillis(t.text, line);
    entry.wallMillis = std::stoll(wall.text);
    const std::optional<std::string> kind = optionalString(member(members, "kind", line), "kind", line);
    const std::optional<ReplyKind> known = replyKindNamed(kind.value_or(""));
    if (!known) {
        badLine("an unknown kind", line);
    }
    entry.kind = *known;
    entry.chat = optionalString(member(members, "chat", line), "chat", line);
    entry.text = optionalString(member(members, "text", line), "text", line);
    if (members.count("field")) {
        entry.field = optionalString(members.at("field"), "field", line);
    }
    if (entry.field.has_value() != (entry.kind == ReplyKind::Paste)) {
        badLine("\"field\" belongs to every paste and nothing else", line);
    }
    readFile(members, entry, line);
    return entry;
}

std::vector<TranscriptEntry> parseTranscript(const std::string& text) {
    std::vector<TranscriptEntry> entries;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        entries.push_back(parseTranscriptLine(text.substr(start, end - start)));
    }
    return entries;
}

std::vector<TranscriptEntry> readTranscriptFile(const std::string& utf8Path) {
    std::ifstream in(std::filesystem::u8path(utf8Path), std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    return parseTranscript(whole.str());
}

}  // namespace pakto::standin
