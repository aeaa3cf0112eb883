/*
 * Reacts to keys like a chat client: Enter in the search field opens the chat named there,
 * Ctrl+Enter in the message field sends to it. takeShortcut must see each message before it is
 * dispatched; it hands the work to two handlers that read a field, update the current chat and
 * histories, and write a transcript record. Nothing can be sent until a chat was opened.
 */
#include "chat_window.h"

namespace {

// The buffer has one extra place for the terminating NUL, which GetWindowTextW writes but leaves
// out of its count: "abc" takes 4 places and is cut back to 3.
std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, &text[0], static_cast<int>(text.size()))));
    return text;
}

bool controlIsDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

bool ChatWindow::create(HINSTANCE instance, const wchar_t* className) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    if (!RegisterClassW(&wc)) return false;

    // A popup without a caption: the point the tool clicks, (16,16), is then bare client area of this
    // window and not a title bar or system menu.
    window_ = CreateWindowExW(0, className, L"替身客户端", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 480,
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
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, w, l);
}

// Works on WM_KEYDOWN only, so the keys' releases still reach the control.
bool ChatWindow::takeShortcut(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam == 'F' && controlIsDown()) {
        SetFocus(search_);
        SendMessageW(search_, EM_SETSEL, 0, -1);
        return true;
    }
    if (msg.wParam != VK_RETURN) return false;
    // Enter in the search field is swallowed even with Ctrl held, when it opens nothing.
    if (msg.hwnd == search_) {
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

void ChatWindow::openChatFromSearch() {
    const std::wstring name = textOf(search_);
    // An empty search leaves the current chat and the focus as they were.
    if (name.empty()) return;
    currentChat_ = name;
    // Indexing creates an empty history for a new name and keeps an existing one.
    histories_[name];
    transcript_.record("open", name, L"");
    SetWindowTextW(search_, L"");
    SetFocus(message_);
}

void ChatWindow::sendMessageInput() {
    const std::wstring text = textOf(message_);
    if (currentChat_.empty() || text.empty()) return;
    histories_[currentChat_].push_back(text);
    transcript_.record("send", currentChat_, text);
    SetWindowTextW(message_, L"");
}
