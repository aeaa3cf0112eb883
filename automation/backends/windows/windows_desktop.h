#pragma once
// The Windows desktop: SendInput for the pointer and keys, the system clipboard for text, the
// foreground window for the focus guard. Coordinates are physical pixels of the primary monitor,
// whatever the display scaling. It holds no record of pressed keys: that is the automation's.

#include "desktop.h"
#include "windows_clock.h"

namespace pakto {

class WindowsDesktop : public Desktop {
public:
    WindowsDesktop() = default;
    WindowsDesktop(const WindowsDesktop&) = delete;
    WindowsDesktop& operator=(const WindowsDesktop&) = delete;

    void checkReady() override;
    void movePointer(Point to) override;
    void pressLeftButton() override;
    void releaseLeftButton() override;
    void pressKey(Key key) override;
    void releaseKey(Key key) override;
    void setClipboardText(const std::string& utf8) override;
    TimePoint now() override { return clock_.now(); }
    void sleepUntil(TimePoint deadline) override { clock_.sleepUntil(deadline); }
    Point pointerPosition() override;
    ScreenSize screenSize() override;
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override;

private:
    PreciseClock clock_;
};

}  // namespace pakto
