/*
 * Reduces the record to its sends, lays out the expected ones contact by contact with the messages
 * in order, and compares the two lists position by position until they differ.
 */
#include "transcript_check.h"

#include <algorithm>
#include <utility>

namespace pakto::bench {

namespace {

using Send = std::pair<std::string, std::string>;  // chat, text

std::string describe(const Send& s) { return "「" + s.first + "」收到「" + s.second + "」"; }

}  // namespace

std::optional<std::string> transcriptMismatch(const std::vector<standin::TranscriptEntry>& transcript,
                                              const std::vector<std::string>& contacts,
                                              const std::vector<std::string>& messages) {
    std::vector<Send> sent;
    for (const standin::TranscriptEntry& e : transcript) {
        // A send lacking its chat or text keeps its place, with an empty string for the part it
        // lacks.
        if (e.kind == standin::ReplyKind::Send) sent.emplace_back(e.chat.value_or(""), e.text.value_or(""));
    }
    std::vector<Send> expected;
    for (const std::string& contact : contacts)
        for (const std::string& message : messages) expected.emplace_back(contact, message);
    // Runs to the longer list's end, so both length checks must precede the comparison that
    // indexes both. With 2 contacts and 3 messages, five correct sends give "send 6 missing".
    for (std::size_t i = 0; i < std::max(expected.size(), sent.size()); ++i) {
        const std::string number = "send " + std::to_string(i + 1);
        if (i >= sent.size()) return number + " missing: " + describe(expected[i]);
        if (i >= expected.size()) return number + " extra: " + describe(sent[i]);
        if (sent[i] != expected[i])
            return number + ": expected " + describe(expected[i]) + ", got " + describe(sent[i]);
    }
    return std::nullopt;
}

}  // namespace pakto::bench
