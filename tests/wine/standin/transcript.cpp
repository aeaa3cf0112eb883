/*
 * Appends one JSON line per event, stamped with the milliseconds since the transcript was opened.
 */
#include "transcript.h"

#include "json_text.h"

namespace {

std::string toUtf8(const std::wstring& s) {
    // WideCharToMultiByte reports a zero length as an error, so empty text is answered here.
    if (s.empty()) return {};
    // The first call only measures: "你好" is 2 UTF-16 units and gives n = 6. With the length passed
    // in, no terminating NUL is counted.
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// The same JSON as the Qt stand-in writes, so both transcripts read alike.
std::string jsonString(const std::wstring& s) { return pakto::standin::jsonQuoted(toUtf8(s)); }

}  // namespace

Transcript::Transcript(const std::wstring& path)
    : file_(_wfopen(path.c_str(), L"ab")), start_(GetTickCount64()) {}

Transcript::~Transcript() {
    if (file_) std::fclose(file_);
}

void Transcript::record(const char* kind, const std::wstring& chat, const std::wstring& text) {
    if (!file_) return;
    // `kind` goes in unescaped, so callers must pass plain words such as "open".
    const std::string line = "{\"t\":" + std::to_string(GetTickCount64() - start_) + ",\"kind\":\"" +
                             kind + "\",\"chat\":" + jsonString(chat) + ",\"text\":" + jsonString(text) +
                             "}\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}
