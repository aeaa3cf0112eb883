#include "chat_window.h"

#include <utility>

#include "clipboard_reader.h"
#include "line_breaks.h"
#include "utf16.h"
#include "window_class.h"

using pakto::standin::ClientKey;
using pakto::standin::Field;

namespace {

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Every text the client hands the window came from this window's own controls or clipboard, read as
// valid Unicode, so it converts back. The client's line breaks are LF, the edit control's CR LF.
std::wstring wide(const std::string& utf8) {
    return pakto::withWindowsLineBreaks(pakto::utf16FromUtf8(utf8).value_or(std::wstring()));
}

std::optional<std::string> narrow(const std::wstring& utf16) { return pakto::utf16ToUtf8(pakto::withLineFeeds(utf16)); }

bool controlIsDown() { return GetKeyState(VK_CONTROL) < 0; }

std::optional<ClientKey> clientKeyOf(WPARAM key) {
    if (key == VK_RETURN) return controlIsDown() ? ClientKey::ControlEnter : ClientKey::Enter;
    if (!controlIsDown()) return std::nullopt;
    // The edit control has no Ctrl+A of its own everywhere; a real client selects the whole field.
    switch (key) {
        case 'F': return ClientKey::Find;
        case 'A': return ClientKey::SelectAll;
        case 'V': return ClientKey::Paste;
        default: return std::nullopt;
    }
}

}  // namespace

ChatWindow::ChatWindow(pakto::standin::TranscriptWriter& transcript)
    : client_(*this, [&transcript](pakto::standin::TranscriptEntry entry) { transcript.write(std::move(entry)); }) {}

bool ChatWindow::create(HINSTANCE instance, const wchar_t* className, bool visible) {
    // A second window of the same class finds it registered already.
    if (!registerVisibleWindowClass(instance, className, procedure, COLOR_WINDOW)) return false;

    // A popup without a caption: the point the tool clicks, (16,16), is then bare client area of this
    // window and not a title bar or system menu.
    window_ = CreateWindowExW(0, className, L"替身客户端", WS_POPUP | WS_BORDER | (visible ? WS_VISIBLE : 0), 0, 0, 480,
                              320, nullptr, nullptr, instance, this);
    if (!window_) return false;
    search_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 60, 8, 400, 26,
                              window_, nullptr, instance, nullptr);
    message_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 8, 48, 460, 260,
                               window_, nullptr, instance, nullptr);
    return search_ && message_;
}

LRESULT CALLBACK ChatWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Closing either window ends the client: the tests close the one they found.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, w, l);
}

bool ChatWindow::takeMessage(const MSG& msg) {
    if (!isMine(msg.hwnd)) return false;
    // A left click anywhere in the window brings it forward (Windows does that itself); the click
    // still goes on to the control under the pointer.
    if (msg.message == WM_LBUTTONDOWN) {
        client_.click();
        return false;
    }
    if (msg.message != WM_KEYDOWN) return false;
    const std::optional<ClientKey> key = clientKeyOf(msg.wParam);
    return key && client_.key(*key, fieldOf(msg.hwnd));
}

std::optional<Field> ChatWindow::fieldOf(HWND control) const {
    if (control == search_) return Field::Search;
    if (control == message_) return Field::Message;
    return std::nullopt;
}

HWND ChatWindow::controlOf(Field field) const { return field == Field::Search ? search_ : message_; }

std::optional<std::string> ChatWindow::text(Field field) const { return narrow(textOf(controlOf(field))); }

void ChatWindow::setText(Field field, const std::string& text) { SetWindowTextW(controlOf(field), wide(text).c_str()); }

void ChatWindow::selectAll(Field field) { SendMessageW(controlOf(field), EM_SETSEL, 0, -1); }

// EM_REPLACESEL puts the text in place of the selection: after a Ctrl+A, of the whole field.
void ChatWindow::replaceSelection(Field field, const std::string& text) {
    const std::wstring chars = wide(text);
    SendMessageW(controlOf(field), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(chars.c_str()));
}

void ChatWindow::focus(Field field) { SetFocus(controlOf(field)); }

// A clipboard without text, or held by another program past the reader's retries, pastes nothing.
std::optional<std::string> ChatWindow::clipboardText() {
    return narrow(pakto::clipboardUnicodeText(window_).value_or(std::wstring()));
}

// Explorer's copy offers CF_HDROP; a path that is not valid UTF-16 names no file the client could send.
std::vector<std::string> ChatWindow::clipboardFiles() {
    std::vector<std::string> files;
    for (const std::wstring& path : pakto::clipboardFiles(window_)) {
        if (std::optional<std::string> utf8 = pakto::utf16ToUtf8(path)) files.push_back(*std::move(utf8));
    }
    return files;
}

void ChatWindow::stayBusy(std::chrono::milliseconds busy) { Sleep(static_cast<DWORD>(busy.count())); }
