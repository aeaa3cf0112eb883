#pragma once
// The stand-in's transcript: one JSON object per line, one line for every reply the client gives,
// written and flushed the moment it gives it, so a test can read the file while the client still runs.
//
// Every line has the keys in this order:
//   {"t":1234.567,"wall_ms":1700000000000,"kind":"paste","chat":"张小明","field":"message","text":"你好"}
//   t        milliseconds (three decimals) on a steady clock since the client started; never jumps back.
//   wall_ms  whole milliseconds since the Unix epoch, to line the transcript up with other logs.
//   kind     "focus"        a left click in the window raised it and gave it the keyboard focus
//            "search-focus" Ctrl+F moved the focus to the search field
//            "paste"        Ctrl+V inserted the clipboard text into a field
//            "open"         Enter in the search field opened a chat
//            "send"         Ctrl+Enter in the message input sent a message
//            "dialog"       a dialog of the client's own came up and took the keyboard focus
//            "dialog-key"   a key went down in that dialog
//   chat     name of the chat open after the reply, or null when none is open.
//   field    only for "paste": "search" or "message", the field the text went into.
//   text     "paste": the text inserted (null when the clipboard's text was not valid Unicode, and
//            nothing went in); "open": the name searched for; "send": the message sent;
//            "dialog": the dialog's title; "dialog-key": the key, as "Ctrl+V" or "Return";
//            null for "focus" and "search-focus".
// Strings are UTF-8 with quote, backslash and every control character escaped (\u000a for a newline).
// Nothing else is ever written: keys that do nothing (Enter in an empty search, Ctrl+Enter with no
// chat open or an empty input) leave no line.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace pakto::standin {

enum class ReplyKind { Focus, SearchFocus, Paste, Open, Send, Dialog, DialogKey };

struct TranscriptEntry {
    std::int64_t steadyMicros = 0;  // since the client started
    std::int64_t wallMillis = 0;    // since the Unix epoch
    ReplyKind kind = ReplyKind::Focus;
    std::optional<std::string> chat;
    std::optional<std::string> field;
    std::optional<std::string> text;
};

// The line for one entry, without the trailing newline.
std::string transcriptLine(const TranscriptEntry& entry);

// The kind as the transcript names it ("search-focus"), and back; nothing for a name no kind has.
const char* replyKindName(ReplyKind kind);
std::optional<ReplyKind> replyKindNamed(const std::string& name);

class TranscriptWriter {
public:
    // Opens (and empties) `utf8Path`; isOpen() tells whether that worked.
    explicit TranscriptWriter(const std::string& utf8Path);

    bool isOpen() const { return out_.is_open(); }

    // Stamps the entry with both clocks, writes its line and flushes it.
    void write(TranscriptEntry entry);

private:
    std::ofstream out_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace pakto::standin
