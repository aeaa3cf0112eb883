#pragma once
// Puts Unicode text on the Windows clipboard, rendered at once (no delayed rendering), so it can be
// pasted by any application the moment this returns, and reads back what the clipboard holds. The
// clipboard is opened with the tool's own owner window, never with none: after OpenClipboard(NULL)
// EmptyClipboard leaves the clipboard without an owner and SetClipboardData may fail.
// The automation's UTF-8 becomes the UTF-16 Windows speaks on one path, the system's own converter.
// The text is marked to stay out of the clipboard history (Win+V) and the cloud clipboard: the user's
// messages must not pile up there or leave the machine.

#include <windows.h>

#include <optional>
#include <string>

namespace pakto {

// Exact: characters outside the Basic Multilingual Plane become surrogate pairs, and bytes that are not
// UTF-8 (bad or cut-short sequences, overlong forms, surrogate code points, values above U+10FFFF)
// throw AutomationError(FailureKind::Platform) rather than reach someone's chat as replacement
// characters.
std::wstring utf8ToUtf16(const std::string& utf8);
// The other way, for text read back; nothing when it is not valid UTF-16.
std::optional<std::string> utf16ToUtf8(const std::wstring& utf16);

void putTextOnClipboard(HWND owner, const std::wstring& text);
// The clipboard's CF_UNICODETEXT now, whoever put it there; nothing when it holds no text or stays
// held open by another program.
std::optional<std::wstring> clipboardUnicodeText(HWND owner);

// Names of the registered formats that keep an entry out of history, cloud sync and clipboard
// monitors; exposed so tests can check they are present.
extern const wchar_t* const kClipboardExclusionFormats[3];

}  // namespace pakto
