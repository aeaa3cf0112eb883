#pragma once
// Reads the stand-in's transcript (standin/transcript_parser.h) while the stand-in still writes it,
// and puts each reply in one short line, so a test compares what a client received as a list of lines
// and a failure shows the whole conversation.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pakto::test {

struct Reply {
    double ms = 0;  // the stand-in's steady clock
    std::string kind;
    std::optional<std::string> chat;
    std::optional<std::string> field;
    std::optional<std::string> text;
    // A file's paste or send only: its path, and its size in bytes (nothing: it could not be read).
    std::optional<std::string> path;
    std::optional<std::uint64_t> size;
};

// Every complete line written so far; a line still being written is left for the next read. Throws
// standin::TranscriptError for a line of another form.
std::vector<Reply> readTranscript(const std::string& path);

// Reads until `done` holds for the replies so far, or `limit` passes; hands back the last read.
std::vector<Reply> waitForReplies(const std::string& path, const std::function<bool(const std::vector<Reply>&)>& done,
                                  std::chrono::milliseconds limit);
std::vector<Reply> waitForReplyCount(const std::string& path, std::size_t count, std::chrono::milliseconds limit);
// Until the first reply of this kind has come, in the chat `chat` when one is named.
std::vector<Reply> waitForKind(const std::string& path, const std::string& kind, std::chrono::milliseconds limit,
                               const std::optional<std::string>& chat = std::nullopt);

// `kind @chat field "text" <path size>`, with `-` for no chat and the parts a reply lacks left out, e.g.
// `paste @张小明 message "小明 你好"`, `send @张小明 "[文件] 海报.png" </tmp/海报.png 20480>`, and null
// for a size that could not be read.
std::string describe(const Reply& reply);
std::vector<std::string> describe(const std::vector<Reply>& replies);

}  // namespace pakto::test
