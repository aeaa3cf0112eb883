#pragma once
// What the stand-in client saw, one JSON object a line ({"t": ms, "kind", "chat", "text"}), UTF-8,
// flushed line by line so a test reading the file while the client runs sees every line written.

#include <windows.h>

#include <cstdio>
#include <string>

class Transcript {
public:
    explicit Transcript(const std::wstring& path);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void record(const char* kind, const std::wstring& chat, const std::wstring& text);

private:
    std::FILE* file_;
    ULONGLONG start_;
};
