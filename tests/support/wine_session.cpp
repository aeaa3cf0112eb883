#include "wine_session.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace pakto::test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A fresh prefix takes a while to set up on a loaded machine; a working one never waits this out.
constexpr std::chrono::milliseconds kPrefixLimit{240000};

std::string makeTemporaryFolder() {
    char name[] = "/tmp/pakto-windows-app.XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("cannot make a temporary folder");
    return name;
}

}  // namespace

WineSession::WineSession(const std::string& zipPath, int dpi) : dpi_(dpi) {
    server_ = dpi == 96 ? std::make_unique<XvfbServer>()
                        : std::make_unique<XvfbServer>(std::vector<std::string>{"--screen", "2560x1600x24"});
    setenv("DISPLAY", server_->display().c_str(), 1);
    prefix_ = makeTemporaryFolder();
    const std::optional<std::string> settings =
        runForOutput({"bash", PAKTO_WINE_PREFIX_HELPER, "create", prefix_}, {}, kPrefixLimit);
    if (!settings) {
        removePrefix();
        throw std::runtime_error("cannot make a Wine prefix in " + prefix_);
    }
    std::istringstream lines(*settings);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) setenv(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str(), 1);
    }

    try {
        if (dpi_ != 96) setDpi();
        unpack(zipPath);
    } catch (...) {
        // No destructor runs for an object that never finished; the prefix goes all the same.
        removePrefix();
        throw;
    }
}

void WineSession::unpack(const std::string& zipPath) {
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

// Where Windows keeps the display scale (as "Make everything bigger" sets it) and where Wine reads
// it; every program started afterwards runs at that scale. A write in a fresh prefix once failed with
// no word of why, so each is tried three times, and the last exit status is told.
void WineSession::setDpi() {
    for (const char* key : {"HKCU\\Control Panel\\Desktop", "HKCC\\Software\\Fonts"}) {
        int status = -1;
        for (int attempt = 0; attempt < 3 && status != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(1s);
            ChildProcess reg(
                {"wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", std::to_string(dpi_), "/f"});
            reg.readAll(120s);
            status = reg.wait(120s);
        }
        if (status != 0)
            throw std::runtime_error("cannot set the prefix's scale to " + std::to_string(dpi_) +
                                     " dpi (reg exited with " + std::to_string(status) + ")");
    }
}

void WineSession::removePrefix() { runForOutput({"bash", PAKTO_WINE_PREFIX_HELPER, "remove", prefix_}, {}, 20s); }

WineSession::~WineSession() {
    removePrefix();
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
