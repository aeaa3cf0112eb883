#include "x11_desktop.h"

#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <utility>

#include "file_check.h"
#include "x11_clipboard.h"
#include "x11_clipboard_reader.h"
#include "x11_connection.h"
#include "x11_raw_input_watch.h"
#include "x11_input.h"
#include "x11_input_code.h"
#include "x11_modifiers.h"
#include "x11_monitors.h"
#include "x11_top_levels.h"
#include "x11_wait.h"
#include "x11_windows.h"

namespace pakto {

X11Desktop::X11Desktop(std::size_t incrChunkSize) : incrChunkSize_(incrChunkSize) {}

X11Desktop::~X11Desktop() {
    // The clipboard goes first: its thread still serves pastes until it is told to stop.
    clipboard_.reset();
    reader_.reset();
    rawInput_.reset();
    monitors_.reset();
    topLevels_.reset();
    windows_.reset();
    input_.reset();
    connection_.reset();
}

void X11Desktop::connect() {
    if (connection_ && clipboard_) return;
    if (!connection_) {
        auto connection = std::make_unique<X11Connection>(X11Connection::open());
        input_ = std::make_unique<X11Input>(*connection);
        windows_ = std::make_unique<X11Windows>(*connection);
        monitors_ = std::make_unique<X11Monitors>(*connection);
        topLevels_ = std::make_unique<X11TopLevels>(*connection);
        reader_ = std::make_unique<X11ClipboardReader>(*connection);
        connection_ = std::move(connection);
    }
    clipboard_ = std::make_unique<X11Clipboard>(incrChunkSize_);
}

X11Input& X11Desktop::input() {
    connect();
    return *input_;
}

X11Windows& X11Desktop::windows() {
    connect();
    return *windows_;
}

X11Monitors& X11Desktop::monitorLayout() {
    connect();
    return *monitors_;
}

X11Clipboard& X11Desktop::clipboard() {
    connect();
    return *clipboard_;
}

X11ClipboardReader& X11Desktop::reader() {
    connect();
    return *reader_;
}

// A reading on the main connection has its answer when it returns, and with it the answer to every
// event sent before it: their refusals have come and are thrown as the events' own.
template <typename Reading>
auto X11Desktop::answered(Reading&& reading) {
    connect();
    auto result = reading();
    input_->throwIfEventRefused();
    return result;
}

void X11Desktop::checkInputAndClipboard() {
    connect();
    connection_->check(xcb_no_operation_checked(connection_->xcb()), X11Action::Connect);
    input_->throwIfEventRefused();
}

// Each press and motion is told to the raw input watch as it goes out, before its echo can be read: the
// watch would otherwise count it as input, and the tool's own Esc as the user's stop. The release of
// the tool's Esc is told too, for the key state of a server without raw events.
void X11Desktop::movePointer(Point to) {
    input().movePointer(to);
    if (rawInput_) rawInput_->sentMotion();
}

InputCode X11Desktop::codeOf(Key key) { return keyInputCode(input().keycodeFor(key)); }
InputCode X11Desktop::codeOfLeftButton() { return buttonInputCode(input().primaryButton()); }

void X11Desktop::pressLeftButton() {
    const unsigned int button = input().setLeftButton(true);
    if (rawInput_) rawInput_->sentButtonPress(static_cast<int>(button));
}

void X11Desktop::releaseLeftButton() { input().setLeftButton(false); }

void X11Desktop::pressKey(Key key) {
    const KeyCode code = input().setKey(key, true);
    if (rawInput_) rawInput_->sentKeyPress(code, key == Key::Escape);
}

void X11Desktop::releaseKey(Key key) {
    input().setKey(key, false);
    if (rawInput_ && key == Key::Escape) rawInput_->sentEscapeRelease();
}
void X11Desktop::setClipboardText(const std::string& utf8) { clipboard().setText(utf8); }
// A relative path names no file that a client could find.
void X11Desktop::setClipboardFile(const std::string& utf8Path) {
    if (!isFullPath(utf8Path)) throw std::invalid_argument("a file on the clipboard needs an absolute path");
    clipboard().setFile(utf8Path);
}

// The serving thread's record says whether a clear came; the server's answer covers one still on its
// way, and once lost the selection comes back only with the next text.
bool X11Desktop::clipboardStillOurs() {
    X11Clipboard& own = clipboard();
    return own.stillOwns() && answered([&] { return reader().owner(); }) == own.ownerWindow();
}

// A file on offer has no text target, so its owner refuses the request: no text.
std::optional<std::string> X11Desktop::clipboardText() {
    return answered([&] { return reader().text(); });
}
// The owner answers every read itself, so each one is seen.
ClipboardReads X11Desktop::clipboardReads() { return {clipboard().lastRead(), true}; }

ModifierSet X11Desktop::modifiersDown() {
    return answered([&] { return modifiersInKeyState(*connection_); });
}

bool X11Desktop::escapePressedSinceLastAsked() {
    if (!rawInput_) {
        rawInput_ = std::make_unique<X11RawInputWatch>();
        return false;
    }
    return rawInput_->escapePressedSinceLastAsked();
}

void X11Desktop::forgetEscapeBefore(InputTime start) {
    if (!rawInput_) {
        rawInput_ = std::make_unique<X11RawInputWatch>();
        return;
    }
    rawInput_->forgetEscapeBefore(start);
}

// The raw input watch's events show every key, button and motion of every device, the tool's own left out.
// An own event whose echo has not come is first handled on this connection: only then can the watch's
// round trip on its own tell that the echo will never come.
bool X11Desktop::inputSinceLastAsked() {
    if (!rawInput_) return true;
    if (rawInput_->awaitsEcho()) input().answerSent();
    return rawInput_->inputSinceLastAsked();
}

TimePoint X11Desktop::now() { return std::chrono::steady_clock::now(); }
void X11Desktop::sleepUntil(TimePoint deadline) { sleepPreciselyUntil(deadline); }

// Without an eventfd a stop request could not end the nap, so the waits look up at intervals.
NapAbilities X11Desktop::napAbilities() {
    const bool wakeAtInput = rawInput_ && rawInput_->seesInput() && nap_.wakeable();
    return {wakeAtInput, wakeAtInput && nap_.endsOnTime()};
}

NapEnd X11Desktop::napUntilInput(TimePoint until) {
    if (napAbilities().wakeAtInput)
        nap_.napUntil(until, *rawInput_);
    else
        napUntil(until);
    return napEndAt(now(), until);
}

void X11Desktop::wakeNap() noexcept { nap_.wake(); }
Point X11Desktop::pointerPosition() { return input().pointerPosition(); }

std::vector<Rect> X11Desktop::monitors() { return monitorLayout().current(); }

ApplicationId X11Desktop::activeApplication() {
    return answered([&] { return windows_->activeApplication(); });
}

// The server answers one connection's requests in the order they came, so each answer is the one its
// own call would have had; they are read, and their refusals thrown, in the order of the calls. Once
// the tool has lost the clipboard its owner is no longer asked: the answer is no.
KeyCheckReadings X11Desktop::readKeyChecks(KeyCheckAsk ask) {
    connect();
    connection_->throwIfLost();
    const bool stillOwned = ask.clipboardOwner && clipboard_->stillOwns();
    const xcb_query_pointer_cookie_t pointer = input_->askPointer();
    std::optional<X11Windows::ActiveAsked> active;
    if (ask.activeApplication) active = windows_->askActiveApplication();
    const ModifiersAsked modifiers = askModifiers(*connection_);
    std::optional<xcb_get_selection_owner_cookie_t> owner;
    if (stillOwned) owner = reader_->askOwner();

    KeyCheckReadings now;
    now.pointer = input_->pointerFrom(pointer);
    if (active) now.activeApplication = windows_->activeApplicationFrom(std::move(*active));
    now.modifiers = modifiersFrom(*connection_, modifiers);
    if (ask.clipboardOwner) now.clipboardStillOurs = owner && reader_->ownerFrom(*owner) == clipboard_->ownerWindow();
    return now;
}

// Every request of a look is read with its reply, and a window that vanishes while it is looked at
// only means "cannot tell"; a lost connection still throws.
template <typename Look>
auto X11Desktop::lookAtWindows(Look&& look) {
    return answered([&] {
        connection_->throwIfLost();
        auto result = look();
        connection_->throwIfLost();
        return result;
    });
}

WindowId X11Desktop::activeWindow() {
    return lookAtWindows([&]() -> WindowId {
        const std::optional<Window> focus = windows_->activeWindow();
        return focus ? topLevels_->topLevelOf(*focus).value_or(0) : 0;
    });
}

WindowId X11Desktop::windowAt(Point p) {
    return lookAtWindows([&]() -> WindowId { return topLevels_->topLevelAt(p).value_or(0); });
}

WindowDescription X11Desktop::describeWindow(WindowId window) {
    if (window == 0) return {};
    return lookAtWindows([&] {
        const Window w = static_cast<Window>(window);
        return WindowDescription{windows_->applicationOf(w), topLevels_->titleOf(w), topLevels_->programOf(w),
                                 topLevels_->isShell(w)};
    });
}

// In the same range as the pids read from windows, so the tool's own window compares equal to it.
ApplicationId X11Desktop::ownApplication() { return applicationOfProcess(getpid()); }

}  // namespace pakto
