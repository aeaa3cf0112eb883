#pragma once
// Offers Unicode text on the Windows clipboard by delayed rendering, and reads back what the clipboard
// holds. The text itself is handed over when the first program asks for it (WM_RENDERFORMAT, answered
// by the owner window's thread with renderUnicodeText), so the tool learns when a paste read it. The
// clipboard is opened with the tool's own owner window, never with none: after OpenClipboard(NULL)
// EmptyClipboard leaves the clipboard without an owner and SetClipboardData may fail.
// The automation's UTF-8 becomes the UTF-16 Windows speaks on one path, utf16.h's.
// The text is marked to stay out of the clipboard history (Win+V) and the cloud clipboard: the user's
// messages must not pile up there or leave the machine.

#include <windows.h>

#include <string>

#include "clipboard_reader.h"
#include "utf16.h"

namespace pakto {

// The text to paste, exactly (utf16FromUtf8); bytes that are not UTF-8 throw
// AutomationError(FailureKind::Platform) rather than reach someone's chat as replacement characters.
std::wstring utf8ToUtf16(const std::string& utf8);

// Empties the clipboard and offers CF_UNICODETEXT to be rendered by `owner`, beside the marks that keep
// it out of history. Refuses a text with a NUL, which CF_UNICODETEXT would cut short there.
void offerTextOnClipboard(HWND owner, const std::wstring& text);
// Hands the text over for a format offered before: inside WM_RENDERFORMAT, or with the clipboard opened
// by its owner for WM_RENDERALLFORMATS. False when the system did not take it.
bool renderUnicodeText(const std::wstring& text);

// Names of the registered formats that keep an entry out of history, cloud sync and clipboard
// monitors; exposed so tests can check they are present.
extern const wchar_t* const kClipboardExclusionFormats[3];

}  // namespace pakto
