/*
 * Turns transcript text into entries, one line at a time. Each line runs through nlohmann's SAX
 * parser into a flat map of members; parseTranscriptLine then checks that map against the known
 * keys and the rules of the entry's kind while it fills the entry. Working on parser events keeps
 * what a finished JSON tree would lose: the digits of a fraction and a key given twice. The checks
 * refuse a line through badLine, which throws, so no half-filled entry reaches a caller.
 */
#include "transcript_parser.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace pakto::standin {

namespace {

// A value of the transcript's flat objects: a string, a number (kept as its digits) or null.
struct Value {
    enum class Type { String, Number, Null } type = Type::Null;
    std::string text;
};

using Members = std::map<std::string, Value>;

// Being noreturn, it lets the bool handlers below and member() end in a refusal without a return
// value.
[[noreturn]] void badLine(const std::string& what, const std::string& line) {
    throw TranscriptError(what + ": " + line);
}

// Collects the members of the one flat object a line holds, numbers by their digits as the line has
// them; throws TranscriptError at anything else (a nested value, true or false, a sign, an exponent,
// a key twice) and at what is not JSON.
class MemberCollector final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit MemberCollector(const std::string& line) : line_(line) {}

    Members members;

    bool null() override { return add({}); }
    bool boolean(bool) override { refuse("true or false"); }
    bool number_integer(number_integer_t) override { refuse("a negative number"); }
    // JSON allows no leading zeros, so printing the parsed number gives back the digits of the
    // line.
    bool number_unsigned(number_unsigned_t number) override {
        return add({Value::Type::Number, std::to_string(number)});
    }
    bool number_float(number_float_t, const string_t& digits) override {
        // A negative fraction such as -1.5 arrives here and not in number_integer, so the sign is
        // checked here too; 1e3 stops at its "e".
        if (digits.find_first_not_of("0123456789.") != std::string::npos) {
            refuse("a number with a sign or an exponent");
        }
        return add({Value::Type::Number, digits});
    }
    bool string(string_t& text) override { return add({Value::Type::String, text}); }
    bool binary(binary_t&) override { refuse("binary data"); }
    bool start_object(std::size_t) override {
        if (inObject_) {
            refuse("an object inside the object");
        }
        inObject_ = true;
        return true;
    }
    bool key(string_t& key) override {
        // A key enters the map with its value, so by the time it comes a second time the first is
        // there to be found.
        if (members.count(key)) {
            refuse("the key \"" + key + "\" twice");
        }
        key_ = key;
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { refuse("an array"); }
    bool end_array() override { return true; }
    // Throws where the interface would let it return false, which is why membersOf needs no look
    // at sax_parse's result.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        refuse(error.what());
    }

private:
    [[noreturn]] void refuse(const std::string& what) const { badLine(what, line_); }

    bool add(Value value) {
        // A bare value such as 5 is valid JSON and comes without start_object; it would otherwise
        // be stored under an empty key.
        if (!inObject_) {
            refuse("a line that is not an object");
        }
        members.emplace(key_, std::move(value));
        return true;
    }

    // A reference, so the line must outlive the collector; it is quoted in each refusal.
    const std::string& line_;
    bool inObject_ = false;
    std::string key_;
};

Members membersOf(const std::string& line) {
    MemberCollector collector(line);
    nlohmann::json::sax_parse(line, &collector);
    // A member of a local is not moved by a plain return, hence the explicit move.
    return std::move(collector.members);
}

// The result points into `members`, so it is good only as long as that map is.
const Value& member(const Members& members, const char* key, const std::string& line) {
    const auto found = members.find(key);
    if (found == members.end()) {
        badLine(std::string("no \"") + key + "\"", line);
    }
    return found->second;
}

// "1234.567" milliseconds, exactly, in microseconds (no floating point, no locale).
std::int64_t microsFromMillis(const std::string& digits, const std::string& line) {
    const std::size_t point = digits.find('.');
    // Without a point, `point` is npos and this takes all the digits.
    const std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    if (whole.empty() || fraction.find('.') != std::string::npos || fraction.size() > 3) {
        badLine("\"t\" is not milliseconds with at most three decimals", line);
    }
    // Pads on the right, since the digits are decimals: "1.5" gives "500" and so 1 * 1000 + 500 =
    // 1500 microseconds, while "12" gives "000" and 12000.
    fraction.resize(3, '0');
    return std::stoll(whole) * 1000 + std::stoll(fraction);
}

// Null becomes nullopt, but an empty string stays a value of its own.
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
void readFile(const Members& members, TranscriptEntry& entry, const std::string& line) {
    const bool hasPath = members.count("path") > 0;
    if (hasPath != (members.count("size") > 0)) {
        badLine("\"path\" and \"size\" come together", line);
    }
    if (!hasPath) {
        return;
    }
    // Reads entry.kind, so the caller must have set it before this call.
    if (entry.kind != ReplyKind::Paste && entry.kind != ReplyKind::Send) {
        badLine("a file belongs to a paste or a send", line);
    }
    entry.path = optionalString(members.at("path"), "path", line);
    if (!entry.path) {
        badLine("\"path\" is null", line);
    }
    const Value& size = members.at("size");
    // An unknown size is allowed: the path stays set and entry.size is left as it was.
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
    const Members members = membersOf(line);
    // Some keys may be absent, so without this a line with both "path" and "size" misspelt would
    // pass as one without a file.
    for (const auto& [key, value] : members) {
        if (key != "t" && key != "wall_ms" && key != "kind" && key != "chat" && key != "field" && key != "text" &&
            key != "path" && key != "size") {
            badLine("an unknown key \"" + key + "\"", line);
        }
    }
    TranscriptEntry entry;
    const Value& t = member(members, "t", line);
    const Value& wall = member(members, "wall_ms", line);
    // Only "t" may have decimals; "wall_ms" must be whole, as stoll would silently stop at a
    // point.
    if (t.type != Value::Type::Number || wall.type != Value::Type::Number || wall.text.find('.') != std::string::npos) {
        badLine("\"t\" or \"wall_ms\" is not a number of the right form", line);
    }
    entry.steadyMicros = microsFromMillis(t.text, line);
    entry.wallMillis = std::stoll(wall.text);
    const std::optional<std::string> kind = optionalString(member(members, "kind", line), "kind", line);
    // A null kind is looked up as an empty name, so it needs no check of its own.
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
    // A null "field" counts as none: it is refused on a paste and accepted on a send.
    if (entry.field.has_value() != (entry.kind == ReplyKind::Paste)) {
        badLine("\"field\" belongs to every paste and nothing else", line);
    }
    readFile(members, entry, line);
    return entry;
}

std::vector<TranscriptEntry> parseTranscript(const std::string& text) {
    std::vector<TranscriptEntry> entries;
    std::size_t start = 0;
    // Ends when no newline is left, which drops the rest from `start` on: of "A\nB" only A is
    // parsed. An empty line between two newlines is parsed as well, and refused as not being JSON.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        entries.push_back(parseTranscriptLine(text.substr(start, end - start)));
    }
    return entries;
}

std::vector<TranscriptEntry> readTranscriptFile(const std::string& utf8Path) {
    // u8path keeps a non-ASCII path intact on Windows, where a plain narrow string would be read
    // in the system's code page.
    std::ifstream in(std::filesystem::u8path(utf8Path), std::ios::binary);
    std::stringstream whole;
    // From a file that did not open this inserts nothing and only marks `whole` as failed, so its
    // text is empty and parses to no entries.
    whole << in.rdbuf();
    return parseTranscript(whole.str());
}

}  // namespace pakto::standin
