#pragma once
// Whether a file can be sent: the path is absolute and names an existing regular file that this
// process can open for reading. The request is checked with it before anything is typed, and each file
// once more right before its paste, as the user may move or delete it while the batch runs; both ask
// this one function, so that they never disagree about a file.

#include <optional>
#include <string>

namespace pakto {

enum class FileProblem {
    NotAFullPath,     // relative: which folder it is in depends on where the tool was started
    Missing,          // nothing is there, or a folder on the way is missing
    Folder,           // a folder, which no file manager copies as one file
    NotARegularFile,  // a device, a pipe or a socket: reading it may never end, or take what is not a file
    Unreadable,       // there, but this process may not open it
};

// Whether `utf8Path` is absolute as the platform reads paths: from a drive's root or a share on
// Windows, from the root elsewhere.
bool isFullPath(const std::string& utf8Path);
// Nothing when the file at `utf8Path` can be sent.
std::optional<FileProblem> problemWithFile(const std::string& utf8Path);

}  // namespace pakto
