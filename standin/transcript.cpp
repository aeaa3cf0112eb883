#include "transcript.h"

#include "json_text.h"

#include <filesystem>

namespace pakto::standin {

namespace {

constexpr ReplyKind kAllKinds[] = {ReplyKind::Focus, ReplyKind::SearchFocus, ReplyKind::Paste,    ReplyKind::Open,
                                   ReplyKind::Send,  ReplyKind::Dialog,      ReplyKind::DialogKey};

// Formatted by hand, always with three decimals (nlohmann::json writes a double in its shortest form,
// 1234.5 for 1234.500); and not with printf, whose formatting of a double follows the user's locale
// once Qt has called setlocale, where "12,5" would not be JSON.
std::string millisWithThreeDecimals(std::int64_t micros) {
    // 5007 gives whole 5 and fraction 7, padded with two zeros to "5.007". micros must not be
    // negative.
    const std::int64_t whole = micros / 1000;
    const std::int64_t fraction = micros % 1000;
    std::string digits = std::to_string(fraction);
    return std::to_string(whole) + "." + std::string(3 - digits.size(), '0') + digits;
}

template <typename T>
nlohmann::ordered_json valueOrNull(const std::optional<T>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

// Every key after "t", in the order of the line.
nlohmann::ordered_json keysAfterTime(const TranscriptEntry& entry) {
    nlohmann::ordered_json keys;
    keys["wall_ms"] = entry.wallMillis;
    keys["kind"] = replyKindName(entry.kind);
    keys["chat"] = valueOrNull(entry.chat);
    if (entry.field) {
        keys["field"] = *entry.field;
    }
    keys["text"] = valueOrNull(entry.text);
    if (entry.path) {
        keys["path"] = *entry.path;
        keys["size"] = valueOrNull(entry.size);
    }
    return keys;
}

}  // namespace

const char* replyKindName(ReplyKind kind) {
    switch (kind) {
        case ReplyKind::Focus: return "focus";
        case ReplyKind::SearchFocus: return "search-focus";
        case ReplyKind::Paste: return "paste";
        case ReplyKind::Open: return "open";
        case ReplyKind::Send: return "send";
        case ReplyKind::Dialog: return "dialog";
        case ReplyKind::DialogKey: return "dialog-key";
    }
    return "focus";
}

std::optional<ReplyKind> replyKindNamed(const std::string& name) {
    for (ReplyKind kind : kAllKinds) {
        if (name == replyKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string transcriptLine(const TranscriptEntry& entry) {
    // "t" first, then the other keys' object without its opening brace.
    return "{\"t\":" + millisWithThreeDecimals(entry.steadyMicros) + "," + jsonText(keysAfterTime(entry)).substr(1);
}

TranscriptWriter::TranscriptWriter(const std::string& utf8Path)
    : out_(std::filesystem::u8path(utf8Path), std::ios::binary | std::ios::trunc),
      start_(std::chrono::steady_clock::now()) {}

void TranscriptWriter::write(TranscriptEntry entry) {
    using namespace std::chrono;
    // Overwrites whatever stamps the caller set; start_ is the zero point of "t".
    entry.steadyMicros = duration_cast<microseconds>(steady_clock::now() - start_).count();
    entry.wallMillis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    out_ << transcriptLine(entry) << '\n';
    out_.flush();
}

}  // namespace pakto::standin
