#pragma once
// The stand-in messaging client as a plain Win32 window: a search field and a message input, replying
// to the clicks and keys the tool sends the way the real client does, with the same chats and the
// same transcript as the Qt stand-in (standin/chat_store.h, standin/transcript.h). Without Qt it
// starts in a moment and answers with little of its own delay, which the Windows tests and the
// Windows benchmark need.

#include <windows.h>

#include <optional>
#include <string>

#include "chat_store.h"
#include "transcript.h"

class ChatWindow {
public:
    static constexpr const wchar_t* kClassName = L"PaktoStandInClient";

    explicit ChatWindow(pakto::standin::TranscriptWriter& transcript) : transcript_(transcript) {}
    // `className` lets the window pass for another program's, such as the shell's desktop ("Progman").
    // `visible` false makes it hidden, to be shown in place of another window later.
    bool create(HINSTANCE instance, const wchar_t* className = kClassName, bool visible = true);

    // Gives the client its turn before the focused control sees the message; true when the message was
    // the client's and must not reach the control.
    bool takeMessage(const MSG& msg);
    // Whether a message has gone out from this window.
    bool hasSent() const { return sent_; }
    void hide() const { ShowWindow(window_, SW_HIDE); }
    // A window made later, in place of another, comes to the top and takes the activation, as a chat
    // window of the real client's does.
    void bringForward() const {
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(window_);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    bool takeKey(const MSG& msg);
    void focusSearch();
    void pasteInto(HWND field, const char* fieldName);
    void openChatFromSearch();
    void sendMessageInput();
    void record(pakto::standin::ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text);

    pakto::standin::TranscriptWriter& transcript_;
    pakto::standin::ChatStore store_;
    HWND window_ = nullptr;
    HWND search_ = nullptr;
    HWND message_ = nullptr;
    bool sent_ = false;
};
