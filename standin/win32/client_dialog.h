#pragma once
// A dialog of the client's own: an owned pop-up with a caption and an edit field that comes up in front
// with the keyboard focus a while after a given chat first opened, as the real client's notices and
// update prompts do. Every key that goes down in it is written to the client's transcript ("dialog",
// "dialog-key"), so that a test sees whether the tool typed anything into it.

#include <windows.h>

#include <chrono>
#include <string>

#include "chat_store.h"
#include "transcript.h"

class ClientDialog {
public:
    static constexpr const wchar_t* kTitle = L"替身客户端 – 提示";

    ClientDialog(pakto::standin::TranscriptWriter& transcript, const pakto::standin::ChatStore& chats, std::string chat,
                 std::chrono::milliseconds after);
    ClientDialog(const ClientDialog&) = delete;
    ClientDialog& operator=(const ClientDialog&) = delete;
    // Hidden until its time; owned by `owner`, the client's window.
    bool create(HINSTANCE instance, HWND owner);

    // After every message the client handled: once the chat has opened, the dialog's time runs.
    void watchChats();
    // The dialog's own timer and the keys that go down in it; true for the timer's tick, which is the
    // dialog's alone.
    bool takeMessage(const MSG& msg);

private:
    bool isMine(HWND window) const { return window && (window == window_ || IsChild(window_, window)); }
    void popUp();
    void record(pakto::standin::ReplyKind kind, const std::string& text);

    pakto::standin::TranscriptWriter& transcript_;
    const pakto::standin::ChatStore& chats_;
    std::string chat_;
    std::chrono::milliseconds after_;
    bool cued_ = false;
    HWND window_ = nullptr;
    HWND field_ = nullptr;
};
