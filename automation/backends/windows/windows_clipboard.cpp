#include "windows_clipboard.h"

#include <windows.h>

#include <climits>
#include <cstring>
#include <optional>

#include "automation_error.h"
#include "windows_failure.h"

namespace pakto {

const wchar_t* const kClipboardExclusionFormats[3] = {
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
    L"ExcludeClipboardContentFromMonitorProcessing",
};

namespace {

// Clipboard managers and remote-desktop clients open the clipboard for a moment after every change;
// a short retry rides that out, while a clipboard held for longer is reported.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMs = 20;

// Opened with the tool's owner window, so that emptying it makes the tool the owner.
class OpenedClipboard {
public:
    // Throws `busy` when the clipboard stays open in another program; without it, open() tells.
    OpenedClipboard(HWND owner, std::optional<PlatformReason> busy) {
        for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
            if (OpenClipboard(owner)) return;
            Sleep(kOpenRetryMs);
        }
        if (busy) throwWindowsFailure(*busy, "OpenClipboard failed");
        open_ = false;
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    bool open() const { return open_; }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

private:
    bool open_ = true;
};

// Memory handed to SetClipboardData belongs to the system once the call succeeds; until then it is
// ours to free. Null when there is no memory for it.
HGLOBAL globalCopyOrNull(const void* data, std::size_t bytes) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return nullptr;
    void* target = GlobalLock(memory);
    if (!target) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    GlobalUnlock(memory);
    return memory;
}

HGLOBAL globalCopy(const void* data, std::size_t bytes) {
    HGLOBAL memory = globalCopyOrNull(data, bytes);
    if (!memory) throwWindowsFailure(PlatformReason::ClipboardOutOfMemory, "GlobalAlloc failed");
    return memory;
}

void offer(UINT format, const void* data, std::size_t bytes) {
    HGLOBAL memory = globalCopy(data, bytes);
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        throwWindowsFailure(PlatformReason::ClipboardNotWritten, "SetClipboardData failed");
    }
}

void offerExclusionMarks() {
    const DWORD no = 0;
    for (const wchar_t* name : kClipboardExclusionFormats) {
        const UINT format = RegisterClipboardFormatW(name);
        if (format == 0)
            throwWindowsFailure(PlatformReason::ClipboardFormatNotRegistered, "RegisterClipboardFormatW failed");
        offer(format, &no, sizeof no);
    }
}

}  // namespace

std::wstring utf8ToUtf16(const std::string& utf8) {
    static_assert(sizeof(wchar_t) == 2, "Windows wide strings are UTF-16");
    if (utf8.empty()) return {};
    const auto refuse = [] {
        return AutomationError::platform(PlatformReason::TextNotUtf8, "the text is not valid UTF-8");
    };
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) throw refuse();
    const int length = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
    if (wide <= 0) throw refuse();
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, out.data(), wide) != wide)
        throw refuse();
    return out;
}

std::optional<std::string> utf16ToUtf8(const std::wstring& utf16) {
    if (utf16.empty()) return std::string();
    if (utf16.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const int length = static_cast<int>(utf16.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, out.data(), bytes, nullptr,
                            nullptr) != bytes)
        return std::nullopt;
    return out;
}

std::optional<std::wstring> clipboardUnicodeText(HWND owner) {
    OpenedClipboard clipboard(owner, std::nullopt);
    if (!clipboard.open()) return std::nullopt;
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

void offerTextOnClipboard(HWND owner, const std::wstring& text) {
    // CF_UNICODETEXT ends at the first NUL, so such a text would be pasted cut short.
    if (text.find(L'\0') != std::wstring::npos)
        throw AutomationError::platform(PlatformReason::TextHasNul, "the text holds a NUL");
    OpenedClipboard clipboard(owner, PlatformReason::ClipboardOpenElsewhere);
    if (!EmptyClipboard()) throwWindowsFailure(PlatformReason::ClipboardNotEmptied, "EmptyClipboard failed");
    // A null handle offers the format and leaves the rendering to the owner; SetClipboardData then
    // returns null on success too, so only the error code tells.
    SetLastError(ERROR_SUCCESS);
    if (!SetClipboardData(CF_UNICODETEXT, nullptr) && GetLastError() != ERROR_SUCCESS)
        throwWindowsFailure(PlatformReason::ClipboardNotWritten, "SetClipboardData failed");
    offerExclusionMarks();
}

// Called on the owner window's thread, inside its window procedure: it reports and throws nothing.
bool renderUnicodeText(const std::wstring& text) {
    HGLOBAL memory = globalCopyOrNull(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    if (SetClipboardData(CF_UNICODETEXT, memory)) return true;
    GlobalFree(memory);
    return false;
}

}  // namespace pakto
