// A line break the Windows way and the automation's, both directions, as the backend's clipboard and
// the Win32 stand-in's fields turn them.
#include <gtest/gtest.h>

#include "line_breaks.h"

namespace {

TEST(LineBreaks, LfBecomesCrLfOnTheWayInAndBackOnTheWayOut) {
    const struct {
        const char* name;
        std::wstring automation;
        std::wstring windows;
    } cases[] = {
        {"no line break", L"你好", L"你好"},
        {"empty", L"", L""},
        {"four lines", L"通知\n周六\n三楼\n王老师", L"通知\r\n周六\r\n三楼\r\n王老师"},
        {"at both ends", L"\n甲\n", L"\r\n甲\r\n"},
        {"two in a row", L"甲\n\n乙", L"甲\r\n\r\n乙"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pakto::withWindowsLineBreaks(c.automation), c.windows) << c.name;
        EXPECT_EQ(pakto::withLineFeeds(c.windows), c.automation) << c.name;
    }
}

// What is already a Windows line break is not doubled, and a CR alone is no line break to turn.
TEST(LineBreaks, ACrLfStaysOneAndALoneCrStays) {
    EXPECT_EQ(pakto::withWindowsLineBreaks(L"甲\r\n乙\r丙"), L"甲\r\n乙\r丙");
    EXPECT_EQ(pakto::withLineFeeds(L"甲\r乙\n丙\r"), L"甲\r乙\n丙\r");
}

}  // namespace
