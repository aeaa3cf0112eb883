#pragma once
// A line break, the Windows way and the automation's. Windows' text controls, and the programs that
// paste from its clipboard, take a line break as CR LF; the automation, the chats and the transcripts
// write it as LF alone. Both directions are here, so the backend's clipboard and the Win32 stand-in's
// fields turn them the same way.

#include <string>

namespace pakto {

// Every LF gets a CR before it, unless it has one already.
std::wstring withWindowsLineBreaks(const std::wstring& text);
// Every CR LF becomes LF; a CR or an LF alone stays as it is.
std::wstring withLineFeeds(const std::wstring& text);

}  // namespace pakto
