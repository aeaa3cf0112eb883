#include "file_check.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace pakto {

namespace {

namespace fs = std::filesystem;

// The path as the platform names files: wide on Windows, so that a Chinese name is found whatever the
// system's code page.
fs::path nativePath(const std::string& utf8Path) { return fs::u8path(utf8Path); }

// Opening is the only test of rights that holds everywhere: access lists on Windows, a file system
// that refuses even the administrator, rights that stat does not show.
bool opensForReading(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

}  // namespace

bool isFullPath(const std::string& utf8Path) { return nativePath(utf8Path).is_absolute(); }

std::optional<FileProblem> problemWithFile(const std::string& utf8Path) {
    if (!isFullPath(utf8Path)) return FileProblem::NotAFullPath;
    const fs::path path = nativePath(utf8Path);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) return FileProblem::Missing;
    if (error) return FileProblem::Unreadable;
    if (status.type() == fs::file_type::directory) return FileProblem::Folder;
    if (status.type() != fs::file_type::regular) return FileProblem::NotARegularFile;
    if (!opensForReading(path)) return FileProblem::Unreadable;
    return std::nullopt;
}

}  // namespace pakto
