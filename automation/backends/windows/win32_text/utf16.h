#pragma once
// Win32 speaks UTF-16; the automation, the chats and the transcripts are UTF-8. Both ways go through the
// system's own converter, told to refuse what is not valid, so a bad text is reported by whoever asked
// instead of reaching someone's chat as replacement characters.

#include <optional>
#include <string>

namespace pakto {

// Exact: characters outside the Basic Multilingual Plane become surrogate pairs. Nothing for bytes that
// are not UTF-8: bad or cut-short sequences, overlong forms, surrogate code points, values above
// U+10FFFF.
std::optional<std::wstring> utf16FromUtf8(const std::string& utf8);
// The other way; nothing when it is not valid UTF-16 (a surrogate without its pair).
std::optional<std::string> utf16ToUtf8(const std::wstring& utf16);

}  // namespace pakto
