#include "x_tools.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace pakto::test {

namespace {

constexpr std::chrono::milliseconds kToolLimit = kHangLimit;

std::string joined(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
    return line;
}

int shellValue(const std::string& shellOutput, const std::string& name) {
    std::istringstream lines(shellOutput);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1));
    }
    throw std::runtime_error("xdotool did not report " + name + " in: " + shellOutput);
}

// xdotool gives up on the whole search when a window it looks at is destroyed under it, as the windows
// of a program that just ended are: that is no answer yet, so the search is asked again until the limit.
std::optional<unsigned long> searchVisible(const std::string& by, const std::string& pattern,
                                           std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::vector<std::string> argv{"xdotool", "search", "--sync", "--onlyvisible", by, "^" + pattern + "$"};
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        const std::optional<std::string> found = runForOutput(argv, {}, left);
        if (found && !found->empty()) return std::stoul(*found);  // the first line when several match
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

Window clipboardOwner() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot connect to the X server");
    const Window owner = XGetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False));
    XCloseDisplay(display);
    return owner;
}

}  // namespace

std::string runTool(const std::vector<std::string>& argv) {
    std::optional<std::string> output = runForOutput(argv, {}, kToolLimit);
    if (!output) throw std::runtime_error("failed or did not finish: " + joined(argv));
    return *output;
}

void xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    runTool(argv);
}

unsigned long waitForVisibleWindow(const std::string& instance) {
    const std::optional<unsigned long> found = searchVisible("--classname", instance, kToolLimit);
    if (!found)
        throw std::runtime_error("no window of class " + instance + " within " + std::to_string(kToolLimit.count()) +
                                 " ms");
    return *found;
}

unsigned long waitForVisibleWindowTitled(const std::string& title, std::chrono::milliseconds limit) {
    const std::optional<unsigned long> found = searchVisible("--name", title, limit);
    if (!found)
        throw std::runtime_error("no window titled " + title + " within " + std::to_string(limit.count()) + " ms");
    return *found;
}

// Clicked as a user does: under Wine, a window given the X focus alone does not get the keys.
void leaveDraftInClient(const std::string& chat, const std::string& draft, const std::string& then) {
    xdotool({"mousemove", "16", "16", "click", "1"});
    auto paste = [](const std::string& text) {
        ClipboardOffer offer(text);
        xdotool({"key", "ctrl+v"});
        offer.waitUntilTaken();
    };
    auto open = [&](const std::string& name) {
        xdotool({"key", "ctrl+f"});
        paste(name);
        xdotool({"key", "Return"});
    };
    open(chat);
    paste(draft);
    open(then);
}

std::vector<unsigned long> windowsTitled(const std::string& title) {
    // xdotool also fails when it finds none, so a failure is taken for "none" only when it repeats.
    for (int tries = 0; tries < 3; ++tries) {
        if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::optional<std::string> found =
            runForOutput({"xdotool", "search", "--name", "^" + title + "$"}, {}, kToolLimit);
        if (!found) continue;
        std::vector<unsigned long> windows;
        std::istringstream lines(*found);
        for (std::string line; std::getline(lines, line);) windows.push_back(std::stoul(line));
        return windows;
    }
    return {};
}

WindowGeometry windowGeometry(unsigned long window) {
    const std::string shell = runTool({"xdotool", "getwindowgeometry", "--shell", std::to_string(window)});
    return {shellValue(shell, "X"), shellValue(shell, "Y"), shellValue(shell, "WIDTH"), shellValue(shell, "HEIGHT")};
}

void saveScreenshot(const std::string& path) { runTool({"import", "-window", "root", path}); }

std::string clipboardText() { return runTool({"xclip", "-o", "-selection", "clipboard"}); }

ClipboardOffer::ClipboardOffer(const std::string& utf8) {
    char name[] = "/tmp/pakto-e2e-clipboard-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    close(fd);
    file_ = name;
    std::ofstream(file_, std::ios::binary) << utf8;
    // -quiet keeps xclip in the foreground, so its end is seen; -loops 1 ends it after one paste.
    // A paste before xclip owns the clipboard would get nothing, or what the owner before it held (a
    // program that copied, Wine's clipboard bridge).
    const Window before = clipboardOwner();
    xclip_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"xclip", "-quiet", "-loops", "1", "-selection", "clipboard", "-i", file_});
    const auto deadline = std::chrono::steady_clock::now() + kToolLimit;
    for (Window owner = clipboardOwner(); owner == None || owner == before; owner = clipboardOwner()) {
        if (std::chrono::steady_clock::now() >= deadline) throw std::runtime_error("xclip did not take the clipboard");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ClipboardOffer::~ClipboardOffer() { std::remove(file_.c_str()); }

void ClipboardOffer::waitUntilTaken() {
    if (xclip_->wait(kToolLimit) != 0) throw std::runtime_error("nobody pasted the clipboard text");
}

void closeWindow(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the display to close a window");
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

}  // namespace pakto::test
