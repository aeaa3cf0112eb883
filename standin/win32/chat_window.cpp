#include "chat_window.h"

#include "wide_text.h"

using pakto::standin::ReplyKind;

namespace {

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

// Read once, at the moment of the keystroke, so the transcript holds exactly the text that went in.
std::wstring clipboardText(HWND owner) {
    std::wstring text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool controlIsDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

bool ChatWindow::create(HINSTANCE instance, const wchar_t* className, bool visible) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    // A second window of the same class finds it registered already.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    // A popup without a caption: the point the tool clicks, (16,16), is then bare client area of this
    // window and not a title bar or system menu.
    window_ = CreateWindowExW(0, className, L"替身客户端", WS_POPUP | WS_BORDER | (visible ? WS_VISIBLE : 0), 0, 0, 480,
                              320, nullptr, nullptr, instance, this);
    if (!window_) return false;
    search_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 60,
                              8, 400, 26, window_, nullptr, instance, nullptr);
    message_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 8,
                               48, 460, 260, window_, nullptr, instance, nullptr);
    return search_ && message_;
}

LRESULT CALLBACK ChatWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Closing either window ends the client: the tests close the one they found.
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, w, l);
}

bool ChatWindow::takeMessage(const MSG& msg) {
    // A left click anywhere in the window brings it forward (Windows does that itself); the click
    // still goes on to the control under the pointer.
    if (msg.message == WM_LBUTTONDOWN && (msg.hwnd == window_ || IsChild(window_, msg.hwnd))) {
        record(ReplyKind::Focus, std::nullopt, std::nullopt);
        return false;
    }
    return msg.message == WM_KEYDOWN && takeKey(msg);
}

bool ChatWindow::takeKey(const MSG& msg) {
    if (msg.wParam == 'F' && controlIsDown()) {
        focusSearch();
        return true;
    }
    const bool inField = msg.hwnd == search_ || msg.hwnd == message_;
    if (msg.wParam == 'V' && controlIsDown() && inField) {
        pasteInto(msg.hwnd, msg.hwnd == search_ ? "search" : "message");
        return true;
    }
    if (msg.wParam != VK_RETURN) return false;
    if (msg.hwnd == search_) {
        // Only a bare Enter opens; Enter with Ctrl in the search field does nothing.
        if (!controlIsDown()) openChatFromSearch();
        return true;
    }
    // Enter alone is a new line in the message; Ctrl+Enter sends it.
    if (msg.hwnd == message_ && controlIsDown()) {
        sendMessageInput();
        return true;
    }
    return false;
}

void ChatWindow::focusSearch() {
    SetFocus(search_);
    // Real clients select what is left in the search field, so a pasted name replaces it.
    SendMessageW(search_, EM_SETSEL, 0, -1);
    record(ReplyKind::SearchFocus, std::nullopt, std::nullopt);
}

void ChatWindow::pasteInto(HWND field, const char* fieldName) {
    const std::wstring text = clipboardText(window_);
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    record(ReplyKind::Paste, std::string(fieldName), toUtf8(text));
}

void ChatWindow::openChatFromSearch() {
    const std::string name = toUtf8(textOf(search_));
    store_.keepDraft(toUtf8(textOf(message_)));
    if (!store_.open(name)) return;  // an empty search opens nothing
    SetWindowTextW(search_, L"");
    SetWindowTextW(message_, fromUtf8(store_.openChat()->draft).c_str());
    SetFocus(message_);
    record(ReplyKind::Open, std::nullopt, name);
}

void ChatWindow::sendMessageInput() {
    const std::string text = toUtf8(textOf(message_));
    if (!store_.sendToOpenChat(text)) return;
    SetWindowTextW(message_, L"");
    record(ReplyKind::Send, std::nullopt, text);
    sent_ = true;
}

void ChatWindow::record(ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text) {
    pakto::standin::TranscriptEntry entry;
    entry.kind = kind;
    if (const pakto::standin::Chat* chat = store_.openChat()) entry.chat = chat->name;
    entry.field = std::move(field);
    entry.text = std::move(text);
    transcript_.write(std::move(entry));
}
