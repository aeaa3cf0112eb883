#pragma once
// A Windows desktop as a user of the zip has it: a fresh Wine prefix on an Xvfb of its own, with the
// zip unpacked into it and nothing else. A DLL or plugin missing from the zip is missing here too.
// DISPLAY and WINEPREFIX are set for this process, so every program a test starts (wine, xdotool,
// xclip) reaches this desktop.

#include <memory>
#include <string>

#include "xvfb_server.h"

namespace pakto::test {

class WineSession {
public:
    // Throws std::runtime_error when the prefix cannot be made or the zip cannot be unpacked. A `dpi`
    // other than 96 scales the prefix's desktop as Windows' display setting does (144: 150 %, 192:
    // 200 %), on a screen large enough for the scaled windows.
    explicit WineSession(const std::string& zipPath, int dpi = 96);
    ~WineSession();  // stops every program of the prefix and removes it
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // The folder the zip unpacked to, as a Linux path.
    const std::string& programFolder() const { return programFolder_; }
    // The prefix's own system folder (C:\windows\system32), as a Linux path.
    std::string systemFolder() const;
    // A Linux path as a Windows program sees it (Z:\...).
    static std::string windowsPath(const std::string& linuxPath);

    int dpi() const { return dpi_; }

private:
    void unpack(const std::string& zipPath);
    void setDpi();
    void removePrefix();

    std::unique_ptr<XvfbServer> server_;
    std::string prefix_;
    std::string programFolder_;
    int dpi_ = 96;
};

}  // namespace pakto::test
