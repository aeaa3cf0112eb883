// The one escaper under its two rules: what each reader needs escaped, side by side, and the UTF-8
// around the characters shown by number passed through byte for byte.

#include "escaped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pakto {
namespace {

// Starts from an empty string, so the result is just what appendEscaped added for this text.
std::string escaped(const std::string& utf8, EscapeRule rule) {
    std::string out;
    appendEscaped(out, utf8, rule);
    return out;
}

TEST(EscapedText, EachRuleEscapesWhatItsReaderNeedsAndPassesTheRest) {
    const struct {
        const char* name;
        // A std::string, because the NUL case has to give its length of 3; built from the bare
        // literal it would end before its first byte.
        std::string text;
        // Under Json the C0 controls go by number, even line feed and tab, while DEL, the C1
        // controls and the two separators stay as they are.
        std::string json;
        std::string terminal;
    } cases[] = {
        {"plain text", "张小明 abc", "张小明 abc", "张小明 abc"},
        {"quote and backslash", R"(a"b\c)", R"(a\"b\\c)", R"(a\"b\\c)"},
        {"line feed, tab, carriage return", "\n\t\r", R"(\u000a\u0009\u000d)", R"(\n\t\r)"},
        {"NUL, escape and DEL", std::string("\0\x1b\x7f", 3), "\\u0000\\u001b\x7f", R"(\u0000\u001b\u007f)"},
        {"the first and last C1 control, and the no-break space after them", "\xC2\x80\xC2\x9F\xC2\xA0",
         "\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0"},
        {"the line and paragraph separators between their neighbours",
         "\xE2\x80\xA7\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA", "\xE2\x80\xA7\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAA",
         "\xE2\x80\xA7\\u2028\\u2029\xE2\x80\xAA"},
        {"a character outside the Basic Multilingual Plane", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80"},
        {"a text cut inside a character", "a\xC2", "a\xC2", "a\xC2"},
        {"a text cut inside a separator", "a\xE2\x80", "a\xE2\x80", "a\xE2\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escaped(c.text, EscapeRule::Json), c.json) << c.name;
        EXPECT_EQ(escaped(c.text, EscapeRule::Terminal), c.terminal) << c.name;
    }
}

TEST(EscapedText, AppendsToWhatIsThere) {
    std::string out = "[\"";
    appendEscaped(out, "a\nb", EscapeRule::Terminal);
    // A lone surrogate has no UTF-8 form, so it can be shown only by number.
    appendUnicodeEscape(out, u'\xD800');
    EXPECT_EQ(out, R"(["a\nb\ud800)");
}

}  // namespace
}  // namespace pakto
