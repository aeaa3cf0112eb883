#pragma once
// Windows speaks UTF-16; the automation speaks UTF-8. The conversion is exact: characters outside the
// Basic Multilingual Plane become surrogate pairs, and bytes that are not UTF-8 are refused rather
// than pasted as replacement characters into someone's chat.

#include <string>

namespace pakto {

// Throws AutomationError(FailureKind::Platform) on malformed UTF-8 (bad lead or continuation bytes,
// overlong forms, surrogate code points, values above U+10FFFF, a sequence cut short).
std::wstring utf8ToUtf16(const std::string& utf8);

}  // namespace pakto
