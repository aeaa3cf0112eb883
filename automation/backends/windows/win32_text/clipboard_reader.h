#pragma once
// Reads the text or the files on the Windows clipboard, whoever put them there: for the backend's
// checks of what the clipboard holds, and for the Win32 stand-in's paste.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace pakto {

// Opens the clipboard with `owner`, trying again for a moment: clipboard managers and remote-desktop
// clients open it briefly after every change. False when it stays held by another program.
bool openClipboardPatiently(HWND owner);

// The clipboard's CF_UNICODETEXT now, up to its NUL; nothing when it holds no text or stays held open
// by another program.
std::optional<std::wstring> clipboardUnicodeText(HWND owner);

// The files of the clipboard's CF_HDROP now, in its order; none when it offers none or stays held open
// by another program.
std::vector<std::wstring> clipboardFiles(HWND owner);
// The same of a clipboard the caller has opened.
std::vector<std::wstring> filesOfOpenClipboard();

}  // namespace pakto
