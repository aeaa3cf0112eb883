/*
 * Converts UTF-8 to UTF-16 one code point at a time: decodeAt validates a sequence and moves the
 * shared index past it, then appendUtf16 writes one or two units. Malformed input throws, so no
 * partial text is returned.
 */
#include "windows_utf16.h"

#include <cstdint>

#include "automation_error.h"

namespace pakto {

namespace {

[[noreturn]] void malformed() {
    throw AutomationError(FailureKind::Platform, "要粘贴的文字不是有效的 UTF-8 编码，无法放入剪贴板");
}

// Length of the sequence a lead byte opens, and the bits it carries; 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only open overlong forms, and leads above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char32_t decodeAt(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const int length = sequenceLength(lead);
    if (length == 0 || i + length > s.size()) malformed();
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60.
    char32_t cp = lead & leadMask[length];
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) malformed();
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length: E0 80 80 has well-formed bytes but decodes to 0, below 0x800, so it is
    // refused.
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = cp < smallest[length];
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) malformed();
    i += length;
    return cp;
}

void appendUtf16(std::wstring& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<wchar_t>(cp));
        return;
    }
    // U+1F600 leaves 0xF600, which splits into D83D and DE00.
    cp -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
}

}  // namespace

std::wstring utf8ToUtf16(const std::string& utf8) {
    static_assert(sizeof(wchar_t) == 2, "Windows wide strings are UTF-16");
    std::wstring out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) appendUtf16(out, decodeAt(utf8, i));
    return out;
}

}  // namespace pakto
