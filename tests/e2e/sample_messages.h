#pragma once
// What a test sends as a school sends a meeting's notice: the notice of four lines, and the files
// that go with it, a poster and a sign-up form: a PNG of one red pixel and a PDF of one blank page,
// both complete, so that a client that opens what it was sent could show them. Their sizes are written
// out for the tests' expectations.

#include <cstdint>
#include <string>

namespace pakto::test {

inline const std::string kNotice = "各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。";

constexpr std::uint64_t kSamplePngSize = 70;
constexpr std::uint64_t kSamplePdfSize = 310;

// Write the file at the UTF-8 path, replacing what is there; throw std::runtime_error when they cannot.
void writeSamplePng(const std::string& utf8Path);
void writeSamplePdf(const std::string& utf8Path);

}  // namespace pakto::test
