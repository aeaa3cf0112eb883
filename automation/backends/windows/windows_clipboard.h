#pragma once
// Puts Unicode text on the Windows clipboard, rendered at once (no delayed rendering), so it can be
// pasted by any application the moment this returns and the tool needs no window or message loop.
// The automation's UTF-8 becomes the UTF-16 Windows speaks on one path, the system's own converter.
// The text is marked to stay out of the clipboard history (Win+V) and the cloud clipboard: the user's
// messages must not pile up there or leave the machine.

#include <string>

namespace pakto {

// Exact: characters outside the Basic Multilingual Plane become surrogate pairs, and bytes that are not
// UTF-8 (bad or cut-short sequences, overlong forms, surrogate code points, values above U+10FFFF)
// throw AutomationError(FailureKind::Platform) rather than reach someone's chat as replacement
// characters.
std::wstring utf8ToUtf16(const std::string& utf8);

void putTextOnClipboard(const std::wstring& text);

// Names of the registered formats that keep an entry out of history, cloud sync and clipboard
// monitors; exposed so tests can check they are present.
extern const wchar_t* const kClipboardExclusionFormats[3];

}  // namespace pakto
