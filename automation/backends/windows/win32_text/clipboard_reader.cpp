#include "clipboard_reader.h"

namespace pakto {

namespace {

// A short retry rides out the managers' moment; a clipboard held for longer is reported.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMs = 20;

std::optional<std::wstring> unicodeTextOfOpenClipboard() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
    if (!chars) return std::nullopt;
    // The text ends at its NUL, within the memory block however the block was sized.
    const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < room && chars[length] != L'\0') ++length;
    std::wstring text(chars, length);
    GlobalUnlock(data);
    return text;
}

}  // namespace

bool openClipboardPatiently(HWND owner) {
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(kOpenRetryMs);
    }
    return false;
}

std::optional<std::wstring> clipboardUnicodeText(HWND owner) {
    if (!openClipboardPatiently(owner)) return std::nullopt;
    std::optional<std::wstring> text = unicodeTextOfOpenClipboard();
    CloseClipboard();
    return text;
}

}  // namespace pakto
