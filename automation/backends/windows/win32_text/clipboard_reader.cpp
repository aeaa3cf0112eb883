#include "clipboard_reader.h"

#include <shellapi.h>

#include <utility>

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

std::vector<std::wstring> filesOfOpenClipboard() {
    std::vector<std::wstring> files;
    auto drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    if (!drop) return files;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring file(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        file.resize(DragQueryFileW(drop, i, &file[0], static_cast<UINT>(file.size())));
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<std::wstring> clipboardFiles(HWND owner) {
    if (!openClipboardPatiently(owner)) return {};
    std::vector<std::wstring> files = filesOfOpenClipboard();
    CloseClipboard();
    return files;
}

}  // namespace pakto
