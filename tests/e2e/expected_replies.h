#pragma once
// What the stand-in answers, reply by reply, when the batch serves a contact: the lines a test
// expects, in the form describe() gives them, and the gaps between them.

#include <optional>
#include <string>
#include <vector>

#include "transcript_reader.h"

namespace pakto::test {

// One contact whose search opens its chat: the click, Ctrl+F, the pasted name, Enter, then for each
// outgoing text its paste and its send. `chatBefore` is the chat open when the contact starts.
std::vector<std::string> repliesForContact(const std::optional<std::string>& chatBefore, const std::string& contact,
                                           const std::vector<std::string>& outgoing);

std::vector<std::string> concatenated(std::vector<std::vector<std::string>> parts);

// The sends among replies in describe()'s form: what reached each chat.
std::vector<std::string> sendsOf(const std::vector<std::string>& replies);

// Every gap between two replies of a batch is the one the choreography fixes, within `slackMs`.
void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs);

}  // namespace pakto::test
