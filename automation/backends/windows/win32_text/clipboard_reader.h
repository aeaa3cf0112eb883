#pragma once
// Reads the text on the Windows clipboard, whoever put it there: for the backend's checks of what the
// clipboard holds, and for the Win32 stand-in's paste.

#include <windows.h>

#include <optional>
#include <string>

namespace pakto {

// Opens the clipboard with `owner`, trying again for a moment: clipboard managers and remote-desktop
// clients open it briefly after every change. False when it stays held by another program.
bool openClipboardPatiently(HWND owner);

// The clipboard's CF_UNICODETEXT now, up to its NUL; nothing when it holds no text or stays held open
// by another program.
std::optional<std::wstring> clipboardUnicodeText(HWND owner);

}  // namespace pakto
