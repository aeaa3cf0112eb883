#pragma once
// The stand-in's transcript: one JSON object per line, one line for every reply the client gives,
// written and flushed the moment it gives it, so a test can read the file while the client still runs.
//
// Every line has the keys in this order:
//   {"t":1234.567,"wall_ms":1700000000000,"kind":"paste","chat":"张小明","field":"message","text":"你好"}
// and, for a file pasted or sent, two more at the end:
//   {"t":1234.567,"wall_ms":1700000000000,"kind":"send","chat":"张小明","text":"[文件] 海报.png",
//    "path":"/tmp/活动/海报.png","size":20480}
//   t        milliseconds (three decimals) on a steady clock since the client started; never jumps back.
//   wall_ms  whole milliseconds since the Unix epoch, to line the transcript up with other logs.
//   kind     "focus"        a left click in the window raised it and gave it the keyboard focus
//            "search-focus" Ctrl+F moved the focus to the search field
//            "paste"        Ctrl+V inserted the clipboard's text, or one file of it, into a field
//            "open"         Enter in the search field opened a chat
//            "send"         Ctrl+Enter in the message input sent a message (a text, or a file)
//            "dialog"       a dialog of the client's own came up and took the keyboard focus
//            "dialog-key"   a key went down in that dialog
//   chat     name of the chat open after the reply, or null when none is open.
//   field    only for "paste": "search" or "message", the field the text went into.
//   text     "paste": the text inserted (null when the clipboard's text was not valid Unicode, and
//            nothing went in; for a file, its mark in the input, "[文件] " and its name, or "" in the
//            search, where a file goes nothing in); "open": the name searched for; "send": the
//            message sent (for a file, its mark);
//            "dialog": the dialog's title; "dialog-key": the key, as "Ctrl+V" or "Return";
//            null for "focus" and "search-focus".
//   path     only for a file's "paste" and "send": the path as the clipboard named it (on X11 the
//            local path of its file:// URI, under Windows what CF_HDROP holds, as "C:\\a\\b.png").
//   size     beside "path" only: the file's size in bytes when it was pasted, or null when it could
//            not be read (no such file).
// A clipboard offering files pastes them instead of any text it offers too, as the real client does:
// one "paste" line for each file, in the clipboard's order. Ctrl+Enter sends what the input holds in
// the order it stands, each run of text and each file a "send" line of its own (attached_file.h).
// Strings are UTF-8 with quote, backslash and every control character escaped (\u000a for a newline).
// A byte of a string that is not part of valid UTF-8 is written as U+FFFD.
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
    // A file's line only: its path, and its size beside it (nothing: null).
    std::optional<std::string> path;
    std::optional<std::uint64_t> size;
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
