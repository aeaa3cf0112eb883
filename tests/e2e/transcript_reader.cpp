/*
 * Turns a transcript file, one JSON object per line, into Reply values and polls it until a
 * condition holds. Each wait goes through waitForReplies, which reads the whole file again on
 * every round, so no position or state is kept between calls. The describe functions turn replies
 * into short texts for comparison and failure messages.
 */
#include "transcript_reader.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pakto::test {

namespace {

// An absent key and a JSON null both give nullopt, while an empty string stays a present value,
// which describe prints differently.
std::optional<std::string> optionalText(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return value.toString().toStdString();
}

Reply parseLine(const std::string& line) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    // Broken JSON leaves a null document, so this one check refuses it along with valid JSON that
    // is an array.
    if (!document.isObject()) throw std::runtime_error("transcript line is not a JSON object: " + line);
    const QJsonObject object = document.object();
    Reply reply;
    reply.ms = object.value("t").toDouble();
    reply.kind = object.value("kind").toString().toStdString();
    reply.chat = optionalText(object.value("chat"));
    reply.field = optionalText(object.value("field"));
    reply.text = optionalText(object.value("text"));
    return reply;
}

}  // namespace

std::vector<Reply> readTranscript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string content = whole.str();
    std::vector<Reply> replies;
    std::size_t start = 0;
    // Only text closed by a newline is parsed: a last line still being written is left for a later
    // read instead of throwing. A file that cannot be opened reads as empty and gives no replies.
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1)
        replies.push_back(parseLine(content.substr(start, end - start)));
    return replies;
}

std::vector<Reply> waitForReplies(const std::string& path,
                                  const std::function<bool(const std::vector<Reply>&)>& done,
                                  std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<Reply> replies = readTranscript(path);
        // Running out of time is no error here: the replies so far come back, and the caller has
        // to check them. The file is read at least once, even with a limit of zero.
        if (done(replies) || std::chrono::steady_clock::now() >= deadline) return replies;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<Reply> waitForReplyCount(const std::string& path, std::size_t count, std::chrono::milliseconds limit) {
    return waitForReplies(path, [count](const std::vector<Reply>& r) { return r.size() >= count; }, limit);
}

std::vector<Reply> waitForKind(const std::string& path, const std::string& kind, std::chrono::milliseconds limit) {
    return waitForReplies(path, [&kind](const std::vector<Reply>& replies) {
        for (const Reply& r : replies)
            if (r.kind == kind) return true;
        return false;
    }, limit);
}

std::string describe(const Reply& reply) {
    // Kind "send" in chat "A" with field "f" and text "hi" gives: send @A f "hi". Without a chat,
    // "-" stands in its place.
    std::string line = reply.kind + " @" + reply.chat.value_or("-");
    if (reply.field) line += " " + *reply.field;
    if (reply.text) line += " \"" + *reply.text + "\"";
    return line;
}

std::vector<std::string> describe(const std::vector<Reply>& replies) {
    std::vector<std::string> lines;
    for (const Reply& r : replies) lines.push_back(describe(r));
    return lines;
}

}  // namespace pakto::test
