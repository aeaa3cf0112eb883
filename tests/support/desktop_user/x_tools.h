#pragma once
// The desktop tools a user's hands stand in for: xdotool for the pointer and keys, xclip for the
// clipboard, ImageMagick's import for screenshots. They reach the display named by this process's
// DISPLAY, which the fixture sets before anything runs. Each call fails the test (by throwing)
// instead of hanging when a tool does not finish.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "hang_limit.h"

namespace pakto::test {

// The tool's output; throws std::runtime_error when it fails or hangs.
std::string runTool(const std::vector<std::string>& argv);
void xdotool(const std::vector<std::string>& arguments);

// The first visible window whose WM_CLASS instance is exactly `instance`, waiting for it to appear.
unsigned long waitForVisibleWindow(const std::string& instance);
// The same for a window titled exactly `title`, waiting up to `limit`.
unsigned long waitForVisibleWindowTitled(const std::string& title, std::chrono::milliseconds limit = kHangLimit);

// A user's own words left unsent in the client, which covers (16, 16): the client clicked there, the
// chat `chat` opened through its search, `draft` pasted into its input, then the chat `then` opened,
// so that the client keeps them as `chat`'s draft.
void leaveDraftInClient(const std::string& chat, const std::string& draft, const std::string& then);
// The replies a stand-in gives to that: the focus, search-focus, paste and open for each chat, and the
// draft's paste.
constexpr std::size_t kRepliesToLeaveADraft = 8;

// Every window titled exactly `title`, shown or not; none when there is none.
std::vector<unsigned long> windowsTitled(const std::string& title);

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowGeometry windowGeometry(unsigned long window);

// Asks the window to close as a window manager's close button does (ICCCM WM_DELETE_WINDOW).
void closeWindow(unsigned long window);

void saveScreenshot(const std::string& path);
std::string clipboardText();

// Puts a text on the clipboard for exactly one paste: xclip owns the clipboard until a client takes
// the text, then quits. Waiting for that tells a test that the paste it triggered is complete, so a
// second offer cannot overtake the first.
class ClipboardOffer {
public:
    explicit ClipboardOffer(const std::string& utf8);
    ~ClipboardOffer();
    // Throws when nobody pasted the text within a few seconds.
    void waitUntilTaken();

private:
    std::string file_;
    std::unique_ptr<ChildProcess> xclip_;
};

}  // namespace pakto::test
