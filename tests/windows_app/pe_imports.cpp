/*
 * Answers questions about a PE file by searching the text of objdump's header dump, which
 * headers() fetches anew on each call.
 */
#include "pe_imports.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace pakto::test {

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

namespace {

std::string headers(const std::string& peFile) {
    const auto dump = runForOutput({"x86_64-w64-mingw32-objdump", "-p", peFile}, {}, std::chrono::seconds(30));
    if (!dump) throw std::runtime_error("objdump could not read " + peFile);
    return *dump;
}

}  // namespace

bool isGuiProgram(const std::string& peFile) { return headers(peFile).find("(Windows GUI)") != std::string::npos; }

std::set<std::string> importedDlls(const std::string& peFile) {
    std::set<std::string> dlls;
    std::istringstream lines(headers(peFile));
    const std::string marker = "DLL Name: ";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(marker);
        // The name is the rest of the line after the marker, so "DLL Name: KERNEL32.dll" yields
        // "kernel32.dll".
        if (at != std::string::npos) dlls.insert(lowerCase(line.substr(at + marker.size())));
    }
    return dlls;
}

}  // namespace pakto::test
