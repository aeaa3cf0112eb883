#include <gtest/gtest.h>

#include "automation_error.h"
#include "windows_clipboard.h"

namespace {

struct Conversion {
    const char* name;
    std::string utf8;
    std::wstring utf16;
};

TEST(Utf8ToUtf16, IsExact) {
    const Conversion table[] = {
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
    for (const Conversion& c : table) EXPECT_EQ(pakto::utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf8ToUtf16, RefusesMalformedInputAsPlatformFailure) {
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
        try {
            pakto::utf8ToUtf16(utf8);
            ADD_FAILURE() << "accepted " << name;
        } catch (const pakto::AutomationError& e) {
            EXPECT_EQ(e.kind(), pakto::FailureKind::Platform) << name;
        }
    }
}

}  // namespace
