#pragma once
// A file as Explorer offers one it copied, in the four forms clients read: CF_HDROP (a DROPFILES with
// the path in UTF-16), "Preferred DropEffect" (copy, not move: a client that honours it never deletes
// the user's file), "FileNameW" (the path alone) and "Shell IDList Array" (a CIDA: the folder's item
// ID list and the file's within it). Nothing of it is text, so a client cannot paste the path as a
// message. The bytes are made at once, so a path the shell cannot name fails before anything is offered
// or waits in the owner window's thread.

#include <string>

#include "windows_clipboard.h"

namespace pakto {

// `path` absolute; its slashes become the backslashes Explorer writes. Where the shell cannot make the
// file's item ID list (a path longer than it takes), the Shell IDList Array is left out and the other
// three carry the file.
ClipboardOffer fileOffer(std::wstring path);

}  // namespace pakto
