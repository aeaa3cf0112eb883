/*
 * Turns the transcript file into Reply values and those into lines that tests can compare. Both
 * specific waits go through waitForReplies, which rereads the whole file on each poll and tests a
 * condition on all replies so far.
 */
#include "transcript_reader.h"

#include <thread>

#include "transcript_parser.h"

namespace pakto::test {

std::vector<Reply> readTranscript(const std::string& path) {
    std::vector<Reply> replies;
    for (const standin::TranscriptEntry& e : standin::readTranscriptFile(path))
        replies.push_back({static_cast<double>(e.steadyMicros) / 1000.0, standin::replyKindName(e.kind), e.chat,
                           e.field, e.text, e.path, e.size});
    return replies;
}

// Running out of time is no error: the caller gets the last reading and must check it. The
// condition is tried at least once, even with a zero limit.
std::vector<Reply> waitForReplies(const std::string& path, const std::function<bool(const std::vector<Reply>&)>& done,
                                  std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<Reply> replies = readTranscript(path);
        if (done(replies) || std::chrono::steady_clock::now() >= deadline) return replies;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<Reply> waitForReplyCount(const std::string& path, std::size_t count, std::chrono::milliseconds limit) {
    // At least, not exactly: several replies may arrive between two polls.
    return waitForReplies(
        path, [count](const std::vector<Reply>& r) { return r.size() >= count; }, limit);
}

std::vector<Reply> waitForKind(const std::string& path, const std::string& kind, std::chrono::milliseconds limit,
                               const std::optional<std::string>& chat) {
    return waitForReplies(
        path,
        [&kind, &chat](const std::vector<Reply>& replies) {
            // The search starts at the first reply, so an earlier match ends the wait at once.
            // Without a chat given, a reply of this kind from anywhere counts.
            for (const Reply& r : replies)
                if (r.kind == kind && (!chat || r.chat == chat)) return true;
            return false;
        },
        limit);
}

// Absent parts are left out, except a missing chat, shown as "-". Text is not escaped, so its line
// breaks stay.
std::string describe(const Reply& reply) {
    std::string line = reply.kind + " @" + reply.chat.value_or("-");
    if (reply.field) line += " " + *reply.field;
    if (reply.text) line += " \"" + *reply.text + "\"";
    if (reply.path) line += " <" + *reply.path + " " + (reply.size ? std::to_string(*reply.size) : "null") + ">";
    return line;
}

std::vector<std::string> describe(const std::vector<Reply>& replies) {
    std::vector<std::string> lines;
    for (const Reply& r : replies) lines.push_back(describe(r));
    return lines;
}

}  // namespace pakto::test
