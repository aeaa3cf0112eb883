#include "chat_client.h"

#include <utility>

namespace pakto::standin {

namespace {

const char* fieldName(Field field) {
    switch (field) {
        case Field::Search: return "search";
        case Field::Message: return "message";
    }
    return "search";
}

}  // namespace

ChatClient::ChatClient(ClientView& view, ReplyRecorder record) : view_(view), record_(std::move(record)) {}

void ChatClient::click() { record(ReplyKind::Focus, std::nullopt, std::nullopt); }

bool ChatClient::key(ClientKey key, std::optional<Field> focused) {
    switch (key) {
        case ClientKey::Find: focusSearch(); return true;  // anywhere in the window
        case ClientKey::SelectAll:
            if (focused) view_.selectAll(*focused);
            return focused.has_value();
        case ClientKey::Paste:
            if (focused) paste(*focused);
            return focused.has_value();
        case ClientKey::Enter:
        case ClientKey::ControlEnter:
        case ClientKey::OtherEnter: return focused && enter(key, *focused);
    }
    return false;
}

bool ChatClient::enter(ClientKey key, Field field) {
    if (field == Field::Search) {
        // A bare Enter opens; so does Ctrl+Enter in a list of hits. The others do nothing there.
        if (key == ClientKey::Enter || (key == ClientKey::ControlEnter && searchDelay_)) openSearchedChat();
        return true;
    }
    if (key != ClientKey::ControlEnter) return false;  // a new line, as in any text box
    sendTypedMessage();
    return true;
}

void ChatClient::focusSearch() {
    view_.focus(Field::Search);
    view_.selectAll(Field::Search);
    record(ReplyKind::SearchFocus, std::nullopt, std::nullopt);
}

// Read once, at the moment of the key, so the transcript holds exactly the text that went in. A
// clipboard text that is not valid Unicode goes into no field, and its line says so with no text.
void ChatClient::paste(Field field) {
    const std::vector<std::string> files = view_.clipboardFiles();
    if (!files.empty()) return pasteFiles(field, files);
    const std::optional<std::string> text = view_.clipboardText();
    if (text) view_.replaceSelection(field, *text);
    if (field == Field::Search) searchChangedAt_ = view_.now();
    record(ReplyKind::Paste, std::string(fieldName(field)), text);
}

// A file's mark goes where the cursor is, each after the one before. The search takes no file: nothing
// goes in, and the search's text and hit stay as they were.
void ChatClient::pasteFiles(Field field, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const AttachedFile file = attachedFile(path);
        if (field == Field::Message) {
            view_.replaceSelection(field, file.shown);
            attached_.push_back(file);
        }
        record(ReplyKind::Paste, std::string(fieldName(field)), field == Field::Message ? file.shown : "", &file);
    }
}

// Without a search delay the hit is there at once; a text typed by hand counts as long shown.
bool ChatClient::searchHitShown() const {
    return !searchDelay_ || !searchChangedAt_ || view_.now() - *searchChangedAt_ >= *searchDelay_;
}

void ChatClient::openSearchedChat() {
    if (!searchHitShown()) return;  // no hit to open yet: the focus stays in the search field
    const std::optional<std::string> name = view_.text(Field::Search);
    keepDraft();
    if (!name || !store_.open(*name)) return;  // the focus stays in the search field
    if (slowOpen_.count() > 0) view_.stayBusy(slowOpen_);
    view_.setText(Field::Search, "");
    searchChangedAt_.reset();
    view_.setText(Field::Message, store_.openChat()->draft);
    attached_ = store_.openChat()->draftFiles;
    view_.chatsChanged();
    view_.focus(Field::Message);
    record(ReplyKind::Open, std::nullopt, *name);
}

void ChatClient::sendTypedMessage() {
    const std::optional<std::string> text = view_.text(Field::Message);
    if (!text || !store_.hasOpenChat()) return;
    const std::vector<MessagePart> parts = messageParts(*text, attached_);
    if (parts.empty()) return;  // nothing to send
    for (const MessagePart& part : parts) store_.sendToOpenChat(part.text);
    view_.setText(Field::Message, "");
    attached_.clear();
    view_.chatsChanged();
    sent_ = true;
    for (const MessagePart& part : parts)
        record(ReplyKind::Send, std::nullopt, part.text, part.file ? &*part.file : nullptr);
    if (busyAfterSend_.count() > 0) view_.stayBusy(busyAfterSend_);
}

// What sits in the input stays with the chat it was typed for.
void ChatClient::keepDraft() {
    if (const std::optional<std::string> draft = view_.text(Field::Message)) store_.keepDraft(*draft, attached_);
}

void ChatClient::record(ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text,
                        const AttachedFile* file) {
    TranscriptEntry entry;
    entry.kind = kind;
    if (const Chat* chat = store_.openChat()) entry.chat = chat->name;
    entry.field = std::move(field);
    entry.text = std::move(text);
    if (file) {
        entry.path = file->path;
        entry.size = file->size;
    }
    record_(std::move(entry));
}

}  // namespace pakto::standin
