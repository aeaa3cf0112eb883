#pragma once
// What the stand-in answers, reply by reply, when the batch serves a contact: the lines a test
// expects, in the form describe() gives them, and the gaps between them.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "transcript_reader.h"

namespace pakto::test {

// One message as the client takes it: a text, or a file, which the client's input shows by its mark
// (「[文件] 海报.png」) and which the stand-in records with its path and size.
struct Outgoing {
    Outgoing(std::string text) : shown(std::move(text)) {}
    Outgoing(const char* text) : shown(text) {}
    static Outgoing file(std::string mark, std::string path, std::uint64_t size) {
        Outgoing file(std::move(mark));
        file.shownFile = " <" + path + " " + std::to_string(size) + ">";
        return file;
    }

    std::string shown;
    std::string shownFile;  // describe()'s part for a file, empty for a text
};

// One contact whose search opens its chat: the click, Ctrl+F, the pasted name, Enter, then for each
// outgoing message its paste and its send. `chatBefore` is the chat open when the contact starts.
std::vector<std::string> repliesForContact(const std::optional<std::string>& chatBefore, const std::string& contact,
                                           const std::vector<Outgoing>& outgoing);

std::vector<std::string> concatenated(std::vector<std::vector<std::string>> parts);

// The sends among replies in describe()'s form: what reached each chat.
std::vector<std::string> sendsOf(const std::vector<std::string>& replies);

// Every gap between two replies of a batch is the one the choreography fixes, within `slackMs`.
void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs);

}  // namespace pakto::test
