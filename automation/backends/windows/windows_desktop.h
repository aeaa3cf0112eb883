#pragma once
// The Windows desktop: SendInput for the pointer and keys, the system clipboard for text, the
// foreground window for the focus guard. Coordinates are physical pixels of the primary monitor,
// whatever the display scaling.

#include <vector>

#include "desktop.h"
#include "windows_wait.h"

namespace pakto {

class WindowsDesktop : public Desktop {
public:
    WindowsDesktop() = default;
    // Lets go of every key and the button this backend still holds down, so a batch that ends
    // abruptly never leaves Ctrl stuck for the user.
    ~WindowsDesktop() override;
    WindowsDesktop(const WindowsDesktop&) = delete;
    WindowsDesktop& operator=(const WindowsDesktop&) = delete;

    void checkReady() override;
    void movePointer(Point to) override;
    void pressLeftButton() override;
    void releaseLeftButton() override;
    void pressKey(Key key) override;
    void releaseKey(Key key) override;
    void setClipboardText(const std::string& utf8) override;
    void wait(Duration d) override;
    Point pointerPosition() override;
    ScreenSize screenSize() override;
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override;

private:
    void forgetKey(Key key);

    PreciseWaits waits_;
    std::vector<Key> keysDown_;
    bool buttonDown_ = false;
};

}  // namespace pakto
