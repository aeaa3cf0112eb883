#pragma once
// The stand-in messaging client: one window with a search field and a message input, replying to the
// clicks and keys the tool sends the way the real client does.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "transcript.h"

class ChatWindow {
public:
    static constexpr const wchar_t* kClassName = L"PaktoStandInClient";

    explicit ChatWindow(Transcript& transcript) : transcript_(transcript) {}
    // `className` lets the window pass for another program's, such as the shell's desktop ("Progman").
    bool create(HINSTANCE instance, const wchar_t* className = kClassName);

    // Gives the client's shortcuts their turn before the focused control sees the key; true when the
    // key was the client's and must not reach the control.
    bool takeShortcut(const MSG& msg);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void openChatFromSearch();
    void sendMessageInput();

    Transcript& transcript_;
    HWND window_ = nullptr;
    HWND search_ = nullptr;
    HWND message_ = nullptr;
    std::wstring currentChat_;
    std::map<std::wstring, std::vector<std::wstring>> histories_;
};
