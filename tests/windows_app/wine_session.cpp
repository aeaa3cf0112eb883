#include "wine_session.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "child_process.h"

namespace pakto::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A fresh prefix takes a while to set up on a loaded machine; a working one never waits this out.
constexpr std::chrono::milliseconds kPrefixLimit{240000};

// Wine's system processes outlive the command that starts them: with its output on /dev/null, none of
// them holds a pipe of this process (or of CTest) open.
void runDetached(const std::string& command, std::chrono::milliseconds limit) {
    if (!runForOutput({"sh", "-c", command + " </dev/null >/dev/null 2>&1"}, {}, limit))
        throw std::runtime_error("failed or did not finish: " + command);
}

std::string makeTemporaryFolder() {
    char name[] = "/tmp/pakto-windows-app.XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("cannot make a temporary folder");
    return name;
}

}  // namespace

WineSession::WineSession(const std::string& zipPath) {
    server_ = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server_->display().c_str(), 1);
    prefix_ = makeTemporaryFolder();
    setenv("WINEPREFIX", prefix_.c_str(), 1);
    setenv("WINEARCH", "win64", 1);
    setenv("WINEDEBUG", "-all", 1);
    // Mono and Gecko would be offered for download on first start; nothing is downloaded here.
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);

    // A persistent server keeps the prefix's system processes for every program started after it.
    runDetached("wineserver -p", 10s);
    runDetached("wineboot -i", kPrefixLimit);

    // Unpacked where a user would put it, on the Windows drive.
    const fs::path drive = fs::path(prefix_) / "drive_c";
    if (!runForOutput({"cmake", "-E", "chdir", drive.string(), "cmake", "-E", "tar", "xf", zipPath}, {}, 60s))
        throw std::runtime_error("cannot unpack " + zipPath);
    for (const auto& entry : fs::directory_iterator(drive)) {
        if (entry.is_directory() && entry.path().filename().string().rfind("pakto-", 0) == 0)
            programFolder_ = entry.path().string();
    }
    if (programFolder_.empty()) throw std::runtime_error("the zip holds no pakto-* folder: " + zipPath);
}

WineSession::~WineSession() {
    runForOutput({"sh", "-c", "wineserver -k; wineserver -w"}, {}, 20s);
    std::error_code ignored;
    fs::remove_all(prefix_, ignored);
    server_.reset();
}

std::string WineSession::systemFolder() const { return prefix_ + "/drive_c/windows/system32"; }

std::string WineSession::windowsPath(const std::string& linuxPath) {
    // Wine's Z: drive is the Linux root.
    std::string path = "Z:" + linuxPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

}  // namespace pakto::test
