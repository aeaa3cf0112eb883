/*
 * Checks the two UTF conversions against one table of exact pairs, in both directions, then
 * against input that is not valid Unicode. The two refuse differently: utf16ToUtf8 returns
 * nullopt, while utf8ToUtf16 throws an AutomationError of kind Platform.
 */
#include <gtest/gtest.h>

#include "automation_error.h"
#include "windows_clipboard.h"

namespace {

struct Conversion {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

// Beyond U+FFFF a character takes two units: U+20000 less 0x10000 leaves 0x10000, whose upper ten
// bits give D840 and lower ten DC00. The row with a NUL states its length, since a bare literal
// would end at the "a".
const Conversion kExact[] = {
    {"empty", "", L""},
    {"ascii", "Hi 1!", L"Hi 1!"},
    {"chinese", "你好", L"\x4F60\x597D"},
    {"two_byte", "é", L"\x00E9"},
    {"bmp_edge", "\xEF\xBF\xBF", L"\xFFFF"},
    {"emoji_pair", "李雷 😀", L"\x674E\x96F7 \xD83D\xDE00"},
    {"plane2_pair", "𠀀", L"\xD840\xDC00"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
    {"embedded_nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

TEST(Utf8ToUtf16, IsExact) {
    for (const Conversion& c : kExact) EXPECT_EQ(pakto::utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf16ToUtf8, IsTheExactWayBack) {
    for (const Conversion& c : kExact) EXPECT_EQ(pakto::utf16ToUtf8(c.utf16), c.utf8) << c.name;
}

// What the stand-in reads from its fields and the clipboard, and the backend reads back, is refused
// rather than turned into replacement characters.
TEST(Utf16ToUtf8, RefusesASurrogateWithoutItsPair) {
    // The literal of "high_between" is split because b is a hex digit and would be read as part of
    // the escape.
    const std::pair<const char*, std::wstring> table[] = {
        {"lone_high", L"\xD83D"},
        {"lone_low", L"\xDE00"},
        {"high_between",
         L"a\xD800"
         L"b"},
        {"pair_reversed", L"\xDE00\xD83D"},
    };
    for (const auto& [name, utf16] : table) EXPECT_EQ(pakto::utf16ToUtf8(utf16), std::nullopt) << name;
}

TEST(Utf8ToUtf16, RefusesMalformedInputAsPlatformFailure) {
    // Overlong forms spell a character in too many bytes: C0 AF would decode to 2F, the slash.
    const std::pair<const char*, std::string> table[] = {
        {"stray_continuation", "\x80"},
        {"cut_short_2", "\xC3"},
        {"cut_short_3", "\xE4\xBD"},
        {"overlong_2", "\xC0\xAF"},
        {"overlong_3", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"above_10FFFF", "\xF4\x90\x80\x80"},
        {"ascii_as_continuation", "\xE4\x41\xA0"},
        {"byte_FF", "\xFF"},
    };
    for (const auto& [name, utf8] : table) {
        // Each row is tried on its own, so one accepted input does not hide the rows after it.
        try {
            pakto::utf8ToUtf16(utf8);
            ADD_FAILURE() << "accepted " << name;
        } catch (const pakto::AutomationError& e) {
            EXPECT_EQ(e.kind(), pakto::FailureKind::Platform) << name;
        }
    }
}

}  // namespace
