#pragma once
// The Windows desktop: SendInput for the pointer and keys, the system clipboard for text (owned by a
// window of the tool's own), the foreground window for the focus guard, the asynchronous key state
// for the modifiers, low-level hooks for Esc and for the input that ends a nap. Coordinates are physical pixels of the
// virtual screen (the primary monitor's top-left corner at 0,0), whatever the display scaling: the
// programs declare per-monitor DPI awareness in their manifest (cmake/windows_manifest.xml.in). It
// holds no record of pressed keys: that is the automation's.

#include <memory>
#include <optional>

#include "desktop.h"
#include "kept_monitors.h"
#include "windows_clipboard_owner.h"
#include "windows_input_hooks.h"
#include "windows_clock.h"
#include "windows_woken_nap.h"

namespace pakto {

class DisplayChangeWatch;

class WindowsDesktop : public Desktop {
public:
    WindowsDesktop();
    ~WindowsDesktop() override;
    WindowsDesktop(const WindowsDesktop&) = delete;
    WindowsDesktop& operator=(const WindowsDesktop&) = delete;

    void checkInputAndClipboard() override;
    void movePointer(Point to) override;
    InputCode codeOf(Key key) override;
    InputCode codeOfLeftButton() override;
    void pressLeftButton() override;
    void releaseLeftButton() override;
    void pressKey(Key key) override;
    void releaseKey(Key key) override;
    void setClipboardText(const std::string& utf8) override;
    void setClipboardFile(const std::string& utf8Path) override;
    bool clipboardStillOurs() override;
    std::optional<std::string> clipboardText() override;
    ClipboardReads clipboardReads() override;
    TimePoint now() override { return clock_.now(); }
    void sleepUntil(TimePoint deadline) override { clock_.sleepUntil(deadline); }
    void napUntil(TimePoint until) override { clock_.napUntil(until); }
    // A nap that nothing woke yields its last stretch as the precise sleep does.
    NapAbilities napAbilities() override;
    NapEnd napUntilInput(TimePoint until) override;
    void wakeNap() noexcept override { nap_.wake(); }
    Point pointerPosition() override;
    std::vector<Rect> monitors() override;
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override;
    ModifierSet modifiersDown() override;
    bool windowAtIsMorePrivileged(Point p) override;
    bool escapePressedSinceLastAsked() override;
    void forgetEscapeBefore(InputTime start) override;
    bool inputSinceLastAsked() override;
    WindowId activeWindow() override;
    WindowId windowAt(Point p) override;
    WindowDescription describeWindow(WindowId window) override;
    // Each reading is a call of its own on Windows.
    KeyCheckReadings readKeyChecks(KeyCheckAsk ask) override {
        return readKeyChecksOneByOne(*this, *this, *this, *this, ask);
    }

private:
    // Made on the first clipboard write, so a desktop that only moves the pointer starts no thread.
    HWND clipboardOwner();
    void offer(ClipboardOffer offer);
    void napWokenByInput(TimePoint until);

    PreciseClock clock_;
    // Made before the hooks that wake it, and outlives them.
    WokenNap nap_;
    std::unique_ptr<ClipboardOwnerWindow> owner_;
    // GetClipboardSequenceNumber right after the tool's last write.
    DWORD writtenSequence_ = 0;
    bool escapeWatched_ = false;
    std::optional<DWORD> lastInputSeen_;  // GetLastInputInfo at the last look
    // Made on the first look at Esc; without it (Windows refused the hook), the key state is asked.
    std::unique_ptr<InputHooks> inputHooks_;
    // SM_SWAPBUTTON as it was at the last press.
    bool buttonsSwapped_ = false;
    // The virtual screen of the monitors as the last look read them, which the next move is aimed with.
    std::optional<Rect> lookedAtScreen_;
    // Under Wine each reading of the monitors is three requests to its server, and a batch looks at them
    // before every move: they are kept while the watch, listening from the desktop's start, heard of
    // no change.
    std::unique_ptr<DisplayChangeWatch> displayWatch_;
    KeptMonitors keptMonitors_;
    // From the tool's own pointer move to its next key or button, or the next batch's start.
    bool gliding_ = false;
    // What the foreground window was found to be at the last look that could tell.
    struct ForegroundAnswer {
        HWND window = nullptr;
        ApplicationId application = 0;
    } lastForeground_;
};

}  // namespace pakto
