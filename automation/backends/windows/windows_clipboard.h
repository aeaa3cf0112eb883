#pragma once
// Offers Unicode text or a file on the Windows clipboard by delayed rendering, and reads back what the
// clipboard holds. Each format's data is handed over when the first program asks for it
// (WM_RENDERFORMAT, answered by the owner window's thread with renderFormat), so the tool learns when a
// paste read it. The clipboard is opened with the tool's own owner window, never with none: after
// OpenClipboard(NULL) EmptyClipboard leaves the clipboard without an owner and SetClipboardData may
// fail. The automation's UTF-8 becomes the UTF-16 Windows speaks on one path, utf16.h's.
//
// Whatever is offered is marked to stay out of the clipboard history (Win+V) and the cloud clipboard:
// the user's messages must not pile up there or leave the machine. The marks go with their data at
// once: the history reads them as the clipboard changes, and that is no paste.

#include <windows.h>

#include <string>
#include <vector>

#include "clipboard_reader.h"
#include "utf16.h"

namespace pakto {

// The text to paste, exactly (utf16FromUtf8); bytes that are not UTF-8 throw
// AutomationError(FailureKind::Platform) rather than reach someone's chat as replacement characters.
std::wstring utf8ToUtf16(const std::string& utf8);

// One format of what is on offer, with the bytes it is rendered with.
struct OfferedFormat {
    UINT format = 0;
    std::string bytes;
};
using ClipboardOffer = std::vector<OfferedFormat>;

// CF_UNICODETEXT with its NUL. Refuses a text with a NUL inside, which CF_UNICODETEXT would cut short
// there.
ClipboardOffer textOffer(const std::wstring& text);
// Empties the clipboard and offers every format of `offer` to be rendered by `owner`, beside the marks
// that keep it out of history.
void offerOnClipboard(HWND owner, const ClipboardOffer& offer);
// Hands `format`'s data over: inside WM_RENDERFORMAT, or with the clipboard opened by its owner for
// WM_RENDERALLFORMATS. False when it is none of the offer's or the system did not take it. Called on
// the owner window's thread, inside its window procedure: it reports and throws nothing.
bool renderFormat(const ClipboardOffer& offer, UINT format);

// Names of the registered formats that keep an entry out of history, cloud sync and clipboard
// monitors; exposed so tests can check they are present.
extern const wchar_t* const kClipboardExclusionFormats[3];

}  // namespace pakto
