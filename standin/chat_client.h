#pragma once
// What the stand-in client does, whichever window shows it: what each key does in the field it lands in,
// the chats with their drafts, the slow open, and the transcript line of every reply. It knows neither
// Qt nor Win32: the Qt window and the Win32 window only name the keys, route them and the clicks here,
// hand over the clipboard's text and paint, so both answer the tool by the same rules and the rules are
// checked without a display.
//
//   a left click anywhere         raises the window (each window's own business) and records "focus"
//   Find (Ctrl+F)                 focuses the search field and selects what is left in it, so a pasted
//                                 name replaces it instead of being appended to it
//   SelectAll (Ctrl+A) in a field selects the whole field
//   Paste (Ctrl+V) in a field     reads the clipboard once, at the moment of the key, and puts its text
//                                 in place of the selection; files it offers go instead of its text:
//                                 into the input as 「[文件] name」 each (attached_file.h), into the
//                                 search as nothing
//   Enter in the search           opens the chat named exactly as typed (new if unknown), after the
//                                 slow open, and focuses its input; an empty search opens nothing
//   another Enter in the search   does nothing
//   Ctrl+Enter in the input       sends what the input holds to the open chat, its text and each file
//                                 a message of its own in the order they stand, and then the client
//                                 is busy for the busy time after a send, if any
//
// With a search delay the search is a list of hits, as in the real client: each time a paste changes the
// search's text, its hit (the chat named as typed) shows only that long later, and Enter or Ctrl+Enter
// in the search opens the hit shown when the client handles the key, or nothing.
//   another Enter in the input    is the field's own: a new line, as in any text box

#include "attached_file.h"
#include "chat_store.h"
#include "transcript.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pakto::standin {

enum class Field { Search, Message };

// The keys the client answers, as each window recognises them in its toolkit's terms: which chord counts
// as Ctrl+F or Ctrl+Enter there is the window's to say.
enum class ClientKey { Find, SelectAll, Paste, Enter, ControlEnter, OtherEnter };

// The window's native fields and clipboard, as the client sees them. Texts are UTF-8.
class ClientView {
public:
    virtual ~ClientView() = default;

    // The field's text; nothing when it is not valid Unicode, which no real text is.
    virtual std::optional<std::string> text(Field field) const = 0;
    // Replaces the field's text, the cursor at its end.
    virtual void setText(Field field, const std::string& text) = 0;
    virtual void selectAll(Field field) = 0;
    virtual void replaceSelection(Field field, const std::string& text) = 0;
    virtual void focus(Field field) = 0;
    // The clipboard's text now ("" when it holds none); nothing when that text is not valid Unicode.
    virtual std::optional<std::string> clipboardText() = 0;
    // The local files the clipboard offers now, as a file manager copies them, by their paths in
    // UTF-8 and in the clipboard's order; none when it offers no file.
    virtual std::vector<std::string> clipboardFiles() = 0;
    // A monotonic clock, for the search's delay.
    virtual std::chrono::milliseconds now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    // Handles no input for this long, on the window's own thread: the keys that come meanwhile wait their
    // turn, and a Ctrl+V among them reads the clipboard only when it is handled.
    virtual void stayBusy(std::chrono::milliseconds busy) = 0;
    // The chats or the open chat changed; a window that shows them shows them again.
    virtual void chatsChanged() = 0;
};

// Takes every reply the client gives, in order (the window writes the transcript from it).
using ReplyRecorder = std::function<void(TranscriptEntry)>;

class ChatClient {
public:
    // `view` must outlive the client.
    ChatClient(ClientView& view, ReplyRecorder record);

    // Each time a chat is opened the client is busy this long first, handling no input, as a real
    // client loading a long history or running on a loaded PC.
    void setSlowOpen(std::chrono::milliseconds busy) { slowOpen_ = busy; }
    // After each message sent the client is busy this long, handling no input, as a real client that
    // uploads, renders and syncs the chat then, on a loaded PC for longer.
    void setBusyAfterSend(std::chrono::milliseconds busy) { busyAfterSend_ = busy; }
    // The search shows its hit this long after its text changed (see above).
    void setSearchDelay(std::chrono::milliseconds delay) { searchDelay_ = delay; }

    // A left click landed in the window, once the window has raised itself.
    void click();

    // `key` arrived with the keyboard focus in `focused` (nothing: in neither field). True when the
    // client took it; false when it is the field's own or nobody's, for the window to handle as usual.
    bool key(ClientKey key, std::optional<Field> focused);

    const ChatStore& chats() const { return store_; }
    // Whether a message has gone out.
    bool hasSent() const { return sent_; }

private:
    // Any of the Enters, in `field`.
    bool enter(ClientKey key, Field field);

    void focusSearch();
    void paste(Field field);
    void pasteFiles(Field field, const std::vector<std::string>& paths);
    void openSearchedChat();
    bool searchHitShown() const;
    void sendTypedMessage();
    void keepDraft();
    void record(ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text,
                const AttachedFile* file = nullptr);

    ClientView& view_;
    ReplyRecorder record_;
    ChatStore store_;
    std::chrono::milliseconds slowOpen_{0};
    std::chrono::milliseconds busyAfterSend_{0};
    std::optional<std::chrono::milliseconds> searchDelay_;
    // When a paste last changed the search's text, while it holds that text.
    std::optional<std::chrono::milliseconds> searchChangedAt_;
    bool sent_ = false;
    // The files pasted into the input since it was last emptied, in the order they were pasted.
    std::vector<AttachedFile> attached_;
};

}  // namespace pakto::standin
