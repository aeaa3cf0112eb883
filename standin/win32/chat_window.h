#pragma once
// The stand-in messaging client as a plain Win32 window: a search field and a message input. What the
// client does is the ChatClient's (standin/chat_client.h), as in the Qt stand-in, with the same chats and
// the same transcript; the window names the Win32 keys for it, asking only whether Ctrl is down:
//   Ctrl+F anywhere in the window, Ctrl+A and Ctrl+V in either field,
//   Enter with Ctrl down (Ctrl+Enter) and without it (Enter, Shift+Enter too).
// Without Qt it starts in a moment and answers with little of its own delay, which the Windows tests and
// the Windows benchmark need.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "chat_client.h"
#include "transcript.h"

class ChatWindow : private pakto::standin::ClientView {
public:
    static constexpr const wchar_t* kClassName = L"PaktoStandInClient";

    explicit ChatWindow(pakto::standin::TranscriptWriter& transcript);
    ChatWindow(const ChatWindow&) = delete;
    ChatWindow& operator=(const ChatWindow&) = delete;
    // `className` lets the window pass for another program's, such as the shell's desktop ("Progman").
    // `visible` false makes it hidden, to be shown in place of another window later.
    bool create(HINSTANCE instance, const wchar_t* className = kClassName, bool visible = true);

    // The client's rules, for their settings: while it is busy (a slow open, the time after a send) the
    // window handles no input, and a Ctrl+V queued meanwhile reads the clipboard only when it is handled.
    pakto::standin::ChatClient& client() { return client_; }

    // Gives the client its turn before the focused control sees the message; true when the message was
    // the client's and must not reach the control. Only messages to this window and its controls are.
    bool takeMessage(const MSG& msg);
    // Whether a message has gone out from this window.
    bool hasSent() const { return client_.hasSent(); }
    void hide() const { ShowWindow(window_, SW_HIDE); }
    HWND handle() const { return window_; }
    // A window made later, in place of another, comes to the top and takes the activation, as a chat
    // window of the real client's does.
    void bringForward() const {
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(window_);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    bool isMine(HWND window) const { return window && (window == window_ || IsChild(window_, window)); }
    std::optional<pakto::standin::Field> fieldOf(HWND control) const;
    HWND controlOf(pakto::standin::Field field) const;

    // The client's view of the window's controls.
    std::optional<std::string> text(pakto::standin::Field field) const override;
    void setText(pakto::standin::Field field, const std::string& text) override;
    void selectAll(pakto::standin::Field field) override;
    void replaceSelection(pakto::standin::Field field, const std::string& text) override;
    void focus(pakto::standin::Field field) override;
    std::optional<std::string> clipboardText() override;
    std::vector<std::string> clipboardFiles() override;
    void stayBusy(std::chrono::milliseconds busy) override;
    void chatsChanged() override {}  // this window shows no chat list

    pakto::standin::ChatClient client_;
    HWND window_ = nullptr;
    HWND search_ = nullptr;
    HWND message_ = nullptr;
};
