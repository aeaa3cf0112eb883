/*
 * Converts in two passes: the first call asks the system for the length, the second fills a string
 * of exactly that size. Invalid or oversized input gives nullopt, while empty input gives an empty
 * string. Callers must therefore test the optional, not the content.
 */
#include "utf16.h"

#include <windows.h>

#include <climits>

namespace pakto {

static_assert(sizeof(wchar_t) == 2, "Windows wide strings are UTF-16");

std::optional<std::wstring> utf16FromUtf8(const std::string& utf8) {
    // The system converter treats a zero length as an error, so empty text is answered here.
    if (utf8.empty()) return std::wstring();
    // The API counts in int; a larger size would not survive the cast.
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wide <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, out.data(), wide) != wide)
        return std::nullopt;
    return out;
}

std::optional<std::string> utf16ToUtf8(const std::wstring& utf16) {
    if (utf16.empty()) return std::string();
    if (utf16.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(utf16.size());
    // The result counts bytes, not characters: one UTF-16 unit can need three.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, out.data(), bytes, nullptr, nullptr) !=
        bytes)
        return std::nullopt;
    return out;
}

}  // namespace pakto
