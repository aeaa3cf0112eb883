#pragma once
// The clipboard, as the tool pastes through it: the text it offers, whether another program took the
// clipboard since, and when the clients read the text.

#include <optional>
#include <string>

#include "clock.h"

namespace pakto {

// How the programs that pasted have read the text of the last setClipboardText so far.
struct ClipboardReads {
    // The latest read of the text, on the desktop's clock; nothing before the first.
    std::optional<TimePoint> last;
    // False where the platform hands the text out once and then serves it itself (Windows' delayed
    // rendering): every read after `last` is then out of sight.
    bool laterReadsSeen = true;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Replaces the clipboard with plain Unicode text (UTF-8 here). Returns once the text is on offer
    // to any application that pastes.
    virtual void setClipboardText(const std::string& utf8) = 0;
    // Replaces the clipboard with one file, as the platform's file manager offers a file it copied;
    // `utf8Path` is absolute. Nothing on offer is plain text that a client could paste instead. Returns
    // once the file is on offer; its reads are counted as a text's are (clipboardReads), and
    // clipboardStillOurs tells whether another program wrote the clipboard since.
    virtual void setClipboardFile(const std::string& utf8Path) = 0;
    // Whether no other program has written the clipboard since the last setClipboardText.
    virtual bool clipboardStillOurs() = 0;
    // The text the clipboard holds now, whoever put it there; nothing when it holds no text or its
    // owner does not answer in time.
    virtual std::optional<std::string> clipboardText() = 0;
    // The reads of the text of the last setClipboardText by other programs: a client reads it when it
    // handles the Ctrl+V, however long after the keys went down that is.
    virtual ClipboardReads clipboardReads() = 0;
};

}  // namespace pakto
