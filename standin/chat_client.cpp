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
        if (key == ClientKey::Enter) openSearchedChat();
        return true;  // only a bare Enter opens; the others do nothing there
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
    const std::optional<std::string> text = view_.clipboardText();
    if (text) view_.replaceSelection(field, *text);
    record(ReplyKind::Paste, std::string(fieldName(field)), text);
}

void ChatClient::openSearchedChat() {
    const std::optional<std::string> name = view_.text(Field::Search);
    keepDraft();
    if (!name || !store_.open(*name)) return;  // the focus stays in the search field
    if (slowOpen_.count() > 0) view_.stayBusy(slowOpen_);
    view_.setText(Field::Search, "");
    view_.setText(Field::Message, store_.openChat()->draft);
    view_.chatsChanged();
    view_.focus(Field::Message);
    record(ReplyKind::Open, std::nullopt, *name);
}

void ChatClient::sendTypedMessage() {
    const std::optional<std::string> text = view_.text(Field::Message);
    if (!text || !store_.sendToOpenChat(*text)) return;  // no chat open, or nothing to send
    view_.setText(Field::Message, "");
    view_.chatsChanged();
    sent_ = true;
    record(ReplyKind::Send, std::nullopt, *text);
}

// What sits in the input stays with the chat it was typed for.
void ChatClient::keepDraft() {
    if (const std::optional<std::string> draft = view_.text(Field::Message)) store_.keepDraft(*draft);
}

void ChatClient::record(ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text) {
    TranscriptEntry entry;
    entry.kind = kind;
    if (const Chat* chat = store_.openChat()) entry.chat = chat->name;
    entry.field = std::move(field);
    entry.text = std::move(text);
    record_(std::move(entry));
}

}  // namespace pakto::standin
