#include "windows_clipboard_file.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "windows_failure.h"

namespace pakto {

namespace {

UINT registeredFormat(const wchar_t* name) {
    const UINT format = RegisterClipboardFormatW(name);
    if (format == 0)
        throwWindowsFailure(WindowsReason::ClipboardFormatNotRegistered, "RegisterClipboardFormatW failed");
    return format;
}

template <typename T>
void append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendPath(std::string& bytes, const std::wstring& path) {
    bytes.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
}

// The file list's one path, ended by the NUL of the path and the NUL of the list.
std::string dropFiles(const std::wstring& path) {
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::string bytes;
    append(bytes, header);
    appendPath(bytes, path);
    append(bytes, L'\0');
    return bytes;
}

std::string copyEffect() {
    const DWORD effect = DROPEFFECT_COPY;
    std::string bytes;
    append(bytes, effect);
    return bytes;
}

std::string pathAlone(const std::wstring& path) {
    std::string bytes;
    appendPath(bytes, path);
    return bytes;
}

// An item ID list, freed with the shell's own allocator.
struct ItemIds {
    explicit ItemIds(LPITEMIDLIST made) : ids(made) {}
    ~ItemIds() { ILFree(ids); }
    ItemIds(const ItemIds&) = delete;
    ItemIds& operator=(const ItemIds&) = delete;
    LPITEMIDLIST ids;
};

// A CIDA of one item: the count, the offsets of the folder's absolute list and of the file's relative
// one, then both lists, each ending in its zero terminator (counted by ILGetSize).
std::optional<std::string> shellIdListArray(const std::wstring& path) {
    ItemIds file(ILCreateFromPathW(path.c_str()));
    if (!file.ids) return std::nullopt;
    ItemIds folder(ILClone(file.ids));
    if (!folder.ids || !ILRemoveLastID(folder.ids)) return std::nullopt;
    const LPCITEMIDLIST item = ILFindLastID(file.ids);
    const UINT folderSize = ILGetSize(folder.ids);
    const UINT itemSize = ILGetSize(item);
    const UINT headerSize = 3 * sizeof(UINT);
    std::string bytes;
    append(bytes, UINT{1});
    append(bytes, headerSize);
    append(bytes, headerSize + folderSize);
    bytes.append(reinterpret_cast<const char*>(folder.ids), folderSize);
    bytes.append(reinterpret_cast<const char*>(item), itemSize);
    return bytes;
}

}  // namespace

ClipboardOffer fileOffer(std::wstring path) {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    ClipboardOffer offer = {{CF_HDROP, dropFiles(path)},
                            {registeredFormat(CFSTR_PREFERREDDROPEFFECT), copyEffect()},
                            {registeredFormat(CFSTR_FILENAMEW), pathAlone(path)}};
    if (std::optional<std::string> ids = shellIdListArray(path))
        offer.push_back({registeredFormat(CFSTR_SHELLIDLIST), *std::move(ids)});
    return offer;
}

}  // namespace pakto
