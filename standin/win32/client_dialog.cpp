/*
 * Brings up a dialog some time after a given chat opens and records the keys that reach it.
 * watchChats finds the chat open and starts a timer on the dialog's window, so create must come
 * first; the tick returns through the message loop to takeMessage, which shows the dialog. Key
 * presses pass through takeMessage too and are recorded before the edit field gets them.
 */
#include "client_dialog.h"

#include <cstdio>

#include "utf16.h"
#include "window_class.h"

namespace {

constexpr UINT_PTR kPopUpTimer = 1;
constexpr const wchar_t* kClassName = L"PaktoStandInDialog";

// "Ctrl+V", "Return", "Ctrl"; a key with no name of its own by its virtual-key code.
std::string keyName(WPARAM key) {
    // Tested before the prefix is made, or Ctrl pressed alone would be named as a combination with
    // itself.
    if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) return "Ctrl";
    // GetKeyState gives the state as of the message being handled, not of the keyboard right now.
    const std::string prefix = GetKeyState(VK_CONTROL) < 0 ? "Ctrl+" : "";
    // The virtual-key codes of letters and digits are their ASCII capitals and digits, so the cast
    // names them.
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return prefix + static_cast<char>(key);
    if (key == VK_RETURN) return prefix + "Return";
    if (key == VK_ESCAPE) return prefix + "Escape";
    char code[16];
    std::snprintf(code, sizeof code, "VK 0x%02X", static_cast<unsigned>(key));
    return prefix + code;
}

}  // namespace

// The transcript and the chats are kept by reference and must outlive the dialog.
ClientDialog::ClientDialog(pakto::standin::TranscriptWriter& transcript, const pakto::standin::ChatStore& chats,
                           std::string chat, std::chrono::milliseconds after)
    : transcript_(transcript), chats_(chats), chat_(std::move(chat)), after_(after) {}

bool ClientDialog::create(HINSTANCE instance, HWND owner) {
    if (!registerVisibleWindowClass(instance, kClassName, DefWindowProcW, COLOR_BTNFACE)) return false;
    window_ = CreateWindowExW(0, kClassName, kTitle, WS_POPUP | WS_CAPTION, 60, 120, 360, 120, owner, nullptr, instance,
                              nullptr);
    if (!window_) return false;
    field_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 8, 8, 330, 26,
                             window_, nullptr, instance, nullptr);
    return field_ != nullptr;
}

void ClientDialog::watchChats() {
    // One cue for the dialog's lifetime: opening the chat again neither restarts the timer nor
    // shows the dialog twice.
    if (cued_) return;
    const pakto::standin::Chat* open = chats_.openChat();
    if (!open || open->name != chat_) return;
    cued_ = true;
    SetTimer(window_, kPopUpTimer, static_cast<UINT>(after_.count()), nullptr);
}

bool ClientDialog::takeMessage(const MSG& msg) {
    if (msg.message == WM_TIMER && msg.hwnd == window_ && msg.wParam == kPopUpTimer) {
        // A Win32 timer repeats until it is killed.
        KillTimer(window_, kPopUpTimer);
        popUp();
        return true;
    }
    if (msg.message == WM_KEYDOWN && isMine(msg.hwnd))
        record(pakto::standin::ReplyKind::DialogKey, keyName(msg.wParam));
    return false;
}

void ClientDialog::popUp() {
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window_);
    // Comes after the activation, during which DefWindowProcW gives the focus to the dialog window
    // itself.
    SetFocus(field_);
    record(pakto::standin::ReplyKind::Dialog, pakto::utf16ToUtf8(kTitle).value_or(""));
}

void ClientDialog::record(pakto::standin::ReplyKind kind, const std::string& text) {
    pakto::standin::TranscriptEntry entry;
    entry.kind = kind;
    // The chat open now, which may no longer be the one that cued the dialog.
    if (const pakto::standin::Chat* open = chats_.openChat()) entry.chat = open->name;
    entry.text = text;
    transcript_.write(std::move(entry));
}
