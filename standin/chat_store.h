#pragma once
// The chats of the stand-in client and which one is open. Qt-free so the rules can be checked without
// a display: a chat is found by its exact name (no trimming, no case folding, as a rehearsal must show
// exactly which name the tool typed), an unknown name makes a new chat, and every chat keeps its own
// unsent draft the way real clients do, so text typed for one contact never leaks into another's chat.

#include "attached_file.h"

#include <optional>
#include <string>
#include <vector>

namespace pakto::standin {

struct Chat {
    std::string name;
    std::vector<std::string> messages;  // in the order they were sent
    std::string draft;
    std::vector<AttachedFile> draftFiles;  // the files pasted into the draft
};

class ChatStore {
public:
    // Opens the chat called `name`, creating it when there is none. Returns false (and changes
    // nothing) for an empty name: a client opens nothing for an empty search.
    bool open(const std::string& name);

    bool hasOpenChat() const { return openIndex_.has_value(); }
    const Chat* openChat() const;

    // Appends to the open chat's history. Returns false when no chat is open or the text is empty,
    // since a client sends nothing then.
    bool sendToOpenChat(const std::string& text);

    // Keeps what sits in the message input for the open chat, so that reopening it shows it again.
    void keepDraft(const std::string& text, std::vector<AttachedFile> files = {});

    const std::vector<Chat>& chats() const { return chats_; }
    std::optional<std::size_t> openIndex() const { return openIndex_; }

private:
    std::vector<Chat> chats_;  // in the order they were first opened
    std::optional<std::size_t> openIndex_;
};

}  // namespace pakto::standin
