#include "windows_clipboard.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "automation_error.h"
#include "windows_failure.h"

namespace pakto {

const wchar_t* const kClipboardExclusionFormats[3] = {
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
    L"ExcludeClipboardContentFromMonitorProcessing",
};

namespace {

// Opened with the tool's owner window, so that emptying it makes the tool the owner. Throws when another
// program keeps it open.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        if (!openClipboardPatiently(owner))
            throwWindowsFailure(WindowsReason::ClipboardOpenElsewhere, "OpenClipboard failed");
    }
    ~OpenedClipboard() { CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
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
    if (!memory) throwWindowsFailure(WindowsReason::ClipboardOutOfMemory, "GlobalAlloc failed");
    return memory;
}

void offer(UINT format, const void* data, std::size_t bytes) {
    HGLOBAL memory = globalCopy(data, bytes);
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        throwWindowsFailure(WindowsReason::ClipboardNotWritten, "SetClipboardData failed");
    }
}

void offerExclusionMarks() {
    const DWORD no = 0;
    for (const wchar_t* name : kClipboardExclusionFormats) {
        const UINT format = RegisterClipboardFormatW(name);
        if (format == 0)
            throwWindowsFailure(WindowsReason::ClipboardFormatNotRegistered, "RegisterClipboardFormatW failed");
        offer(format, &no, sizeof no);
    }
}

}  // namespace

std::wstring utf8ToUtf16(const std::string& utf8) {
    if (std::optional<std::wstring> wide = utf16FromUtf8(utf8)) return *std::move(wide);
    throw AutomationError::platform(PlatformReason::TextNotUtf8, "the text is not valid UTF-8");
}

ClipboardOffer textOffer(const std::wstring& text) {
    // CF_UNICODETEXT ends at the first NUL, so such a text would be pasted cut short.
    if (text.find(L'\0') != std::wstring::npos)
        throw AutomationError::platform(PlatformReason::TextHasNul, "the text holds a NUL");
    const auto* bytes = reinterpret_cast<const char*>(text.c_str());
    return {{CF_UNICODETEXT, std::string(bytes, (text.size() + 1) * sizeof(wchar_t))}};
}

void offerOnClipboard(HWND owner, const ClipboardOffer& offer) {
    OpenedClipboard clipboard(owner);
    if (!EmptyClipboard()) throwWindowsFailure(WindowsReason::ClipboardNotEmptied, "EmptyClipboard failed");
    for (const OfferedFormat& offered : offer) {
        // A null handle offers the format and leaves the rendering to the owner; SetClipboardData then
        // returns null on success too, so only the error code tells.
        SetLastError(ERROR_SUCCESS);
        if (!SetClipboardData(offered.format, nullptr) && GetLastError() != ERROR_SUCCESS)
            throwWindowsFailure(WindowsReason::ClipboardNotWritten, "SetClipboardData failed");
    }
    offerExclusionMarks();
}

bool renderFormat(const ClipboardOffer& offer, UINT format) {
    const auto offered =
        std::find_if(offer.begin(), offer.end(), [&](const OfferedFormat& o) { return o.format == format; });
    if (offered == offer.end()) return false;
    HGLOBAL memory = globalCopyOrNull(offered->bytes.data(), offered->bytes.size());
    if (!memory) return false;
    if (SetClipboardData(format, memory)) return true;
    GlobalFree(memory);
    return false;
}

}  // namespace pakto
