#pragma once
// The desktop of an X11 session: input through XTEST, the clipboard served from a thread of its own
// and read back by the batch thread, the modifier keys from the server's key state, and the active window told apart by
// the X client that owns it. Made without touching the display, so the tool's window opens even where there is none and
// can say why the first use failed. Called from one thread (the batch's), but for wakeNap, which any thread may call;
// the clipboard's serving thread is internal.

#include <cstddef>
#include <memory>

#include "desktop.h"
#include "x11_input_nap.h"

namespace pakto {

class X11Connection;
class X11Input;
class X11Monitors;
class X11Windows;
class X11TopLevels;
class X11Clipboard;
class X11ClipboardReader;
class X11RawInputWatch;

class X11Desktop : public Desktop {
public:
    // Clipboard texts longer than `incrChunkSize` go over in pieces of this size (INCR); 0 lets the
    // server's largest request decide. Tests pass small sizes to see the pieces.
    explicit X11Desktop(std::size_t incrChunkSize = 0);
    // Gives up the clipboard and stops its thread. What is still held is the automation's to release.
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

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
    TimePoint now() override;
    void sleepUntil(TimePoint deadline) override;
    // A nap is the same sleep here.
    void napUntil(TimePoint until) override { sleepUntil(until); }
    // A nap that input wakes ends at a timer of its own, which has no slack.
    NapAbilities napAbilities() override;
    NapEnd napUntilInput(TimePoint until) override;
    void wakeNap() noexcept override;
    Point pointerPosition() override;
    std::vector<Rect> monitors() override;
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override;
    ModifierSet modifiersDown() override;
    bool escapePressedSinceLastAsked() override;
    void forgetEscapeBefore(InputTime start) override;
    // X11 has no levels of rights between the programs of one display.
    bool windowAtIsMorePrivileged(Point) override { return false; }
    bool inputSinceLastAsked() override;
    WindowId activeWindow() override;
    WindowId windowAt(Point p) override;
    WindowDescription describeWindow(WindowId window) override;
    // Every reading asked for at once on the one connection, one round trip for all of them.
    KeyCheckReadings readKeyChecks(KeyCheckAsk ask) override;

private:
    // Opens the connection and the clipboard service on first use; a failure is thrown again on the
    // next use, so a display that appears later is still found.
    void connect();
    X11Input& input();
    X11Windows& windows();
    X11Monitors& monitorLayout();
    template <typename Reading>
    auto answered(Reading&& reading);
    // A look at windows that may vanish under it: their errors only mean "gone".
    template <typename Look>
    auto lookAtWindows(Look&& look);
    X11Clipboard& clipboard();
    X11ClipboardReader& reader();

    std::unique_ptr<X11Connection> connection_;
    std::unique_ptr<X11Input> input_;
    std::unique_ptr<X11Windows> windows_;
    std::unique_ptr<X11Monitors> monitors_;
    std::unique_ptr<X11TopLevels> topLevels_;
    std::unique_ptr<X11Clipboard> clipboard_;
    std::unique_ptr<X11ClipboardReader> reader_;
    // Made on the first look, with a connection of its own.
    std::unique_ptr<X11RawInputWatch> rawInput_;
    std::size_t incrChunkSize_ = 0;
    X11InputNap nap_;
};

}  // namespace pakto
