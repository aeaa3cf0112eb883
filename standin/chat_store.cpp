#include "chat_store.h"

#include <algorithm>
#include <utility>

namespace pakto::standin {

bool ChatStore::open(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const auto found = std::find_if(chats_.begin(), chats_.end(), [&](const Chat& chat) { return chat.name == name; });
    if (found != chats_.end()) {
        openIndex_ = static_cast<std::size_t>(found - chats_.begin());
    } else {
        chats_.push_back(Chat{name, {}, {}, {}});
        openIndex_ = chats_.size() - 1;
    }
    return true;
}

// The pointer holds only until open() appends a chat, which may move the elements.
const Chat* ChatStore::openChat() const { return openIndex_ ? &chats_[*openIndex_] : nullptr; }

bool ChatStore::sendToOpenChat(const std::string& text) {
    if (!openIndex_ || text.empty()) {
        return false;
    }
    chats_[*openIndex_].messages.push_back(text);
    chats_[*openIndex_].draft.clear();
    chats_[*openIndex_].draftFiles.clear();
    return true;
}

void ChatStore::keepDraft(const std::string& text, std::vector<AttachedFile> files) {
    if (openIndex_) {
        chats_[*openIndex_].draft = text;
        chats_[*openIndex_].draftFiles = std::move(files);
    }
}

}  // namespace pakto::standin
