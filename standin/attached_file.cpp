#include "attached_file.h"

#include <filesystem>
#include <system_error>

namespace pakto::standin {

AttachedFile attachedFile(const std::string& utf8Path) {
    const std::filesystem::path path = std::filesystem::u8path(utf8Path);
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    AttachedFile file;
    file.path = utf8Path;
    if (!error) file.size = static_cast<std::uint64_t>(bytes);
    file.shown = "[文件] " + path.filename().u8string();
    return file;
}

std::vector<MessagePart> messageParts(const std::string& text, const std::vector<AttachedFile>& files) {
    std::vector<MessagePart> parts;
    auto addText = [&](std::string run) {
        if (!run.empty()) parts.push_back({std::move(run), std::nullopt});
    };
    std::size_t from = 0;
    for (const AttachedFile& file : files) {
        const std::size_t at = text.find(file.shown, from);
        if (at == std::string::npos) continue;
        addText(text.substr(from, at - from));
        parts.push_back({file.shown, file});
        from = at + file.shown.size();
    }
    addText(text.substr(from));
    return parts;
}

}  // namespace pakto::standin
