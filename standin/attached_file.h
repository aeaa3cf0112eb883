#pragma once
// A file pasted into the message input, and how the input's content becomes the messages it sends.
// As in the real client, a pasted file sits in the input as 「[文件] name」 where the cursor was, beside
// any text typed or pasted there, and Ctrl+Enter sends what the input holds in the order it stands:
// each run of text as a message, each file as a message of its own. A file whose mark was deleted or
// pasted over is no longer in the input and is not sent. Qt-free, so the rules are checked without a
// display.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pakto::standin {

struct AttachedFile {
    std::string path;                   // as the clipboard named it
    std::optional<std::uint64_t> size;  // in bytes when pasted; nothing when it could not be read
    std::string shown;                  // what the input shows of it: "[文件] 海报.png"
};

// The file at `utf8Path`, read as it is pasted.
AttachedFile attachedFile(const std::string& utf8Path);

// One message that Ctrl+Enter sends: a run of text, or a file with its mark as its text.
struct MessagePart {
    std::string text;
    std::optional<AttachedFile> file;
};

// The input's `text` split at the marks of `files` (in the order they were pasted), with the files
// whose marks are gone left out; runs of text that are empty are no message.
std::vector<MessagePart> messageParts(const std::string& text, const std::vector<AttachedFile>& files);

}  // namespace pakto::standin
