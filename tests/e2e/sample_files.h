#pragma once
// The files a test sends as a user sends a poster and a form: a PNG of one red pixel and a PDF of
// one blank page, both complete, so that a client that opens what it was sent could show them. Their
// sizes are written out for the tests' expectations.

#include <cstdint>
#include <string>

namespace pakto::test {

constexpr std::uint64_t kSamplePngSize = 70;
constexpr std::uint64_t kSamplePdfSize = 310;

// Write the file at the UTF-8 path, replacing what is there; throw std::runtime_error when they cannot.
void writeSamplePng(const std::string& utf8Path);
void writeSamplePdf(const std::string& utf8Path);

}  // namespace pakto::test
