#include "transcript.h"

#include "json_text.h"

#include <filesystem>

namespace pakto::standin {

namespace {

constexpr ReplyKind kAllKinds[] = {ReplyKind::Focus, ReplyKind::SearchFocus, ReplyKind::Paste,    ReplyKind::Open,
                                   ReplyKind::Send,  ReplyKind::Dialog,      ReplyKind::DialogKey};

// Formatted by hand: printf-style formatting of a double follows the user's locale once Qt has
// called setlocale, and "12,5" would not be JSON.
std::string millisWithThreeDecimals(std::int64_t micros) {
    const std::int64_t whole = micros / 1000;
    const std::int64_t fraction = micros % 1000;
    std::string digits = std::to_string(fraction);
    return std::to_string(whole) + "." + std::string(3 - digits.size(), '0') + digits;
}

std::string quotedOrNull(const std::optional<std::string>& value) { return value ? jsonQuoted(*value) : "null"; }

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
    std::string line = "{\"t\":" + millisWithThreeDecimals(entry.steadyMicros);
    line += ",\"wall_ms\":" + std::to_string(entry.wallMillis);
    line += ",\"kind\":" + jsonQuoted(replyKindName(entry.kind));
    line += ",\"chat\":" + quotedOrNull(entry.chat);
    if (entry.field) {
        line += ",\"field\":" + jsonQuoted(*entry.field);
    }
    line += ",\"text\":" + quotedOrNull(entry.text);
    if (entry.path) {
        line += ",\"path\":" + jsonQuoted(*entry.path);
        line += ",\"size\":" + (entry.size ? std::to_string(*entry.size) : std::string("null"));
    }
    line += "}";
    return line;
}

TranscriptWriter::TranscriptWriter(const std::string& utf8Path)
    : out_(std::filesystem::u8path(utf8Path), std::ios::binary | std::ios::trunc),
      start_(std::chrono::steady_clock::now()) {}

void TranscriptWriter::write(TranscriptEntry entry) {
    using namespace std::chrono;
    entry.steadyMicros = duration_cast<microseconds>(steady_clock::now() - start_).count();
    entry.wallMillis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    out_ << transcriptLine(entry) << '\n';
    out_.flush();
}

}  // namespace pakto::standin
