#pragma once
// Win32 speaks UTF-16; the chats and the transcript are UTF-8.

#include <string>

std::string toUtf8(const std::wstring& utf16);
std::wstring fromUtf8(const std::string& utf8);
