// Pointer and keys synthesized through XTEST reach another client in the order sent.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "automation_context.h"
#include "automation_error.h"
#include "x11_desktop.h"
#include "x11_test_fixture.h"

// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace pakto::test {
namespace {

using X11InputTest = X11Test;

std::vector<std::string> nextLines(ProbeClient& probe, std::size_t count) {
    std::vector<std::string> lines;
    while (lines.size() < count) lines.push_back(probe.nextLine());
    return lines;
}

// A click on the probe's window, which also gives it the keyboard; what the probe logged of it.
std::vector<std::string> clickOnTheProbe(X11Desktop& desktop, ProbeClient& probe) {
    desktop.movePointer({123, 45});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    return nextLines(probe, 2);
}

const std::vector<std::string> kClickOnTheProbe{"button press 1 123 45", "button release 1 123 45"};

TEST_F(X11InputTest, ClickThenChordArriveInOrderAndPointerEndsOnThePoint) {
    ProbeClient probe(display());
    X11Desktop desktop;

    EXPECT_EQ(clickOnTheProbe(desktop, probe), kClickOnTheProbe);

    desktop.pressKey(Key::Control);
    desktop.pressKey(Key::F);
    desktop.releaseKey(Key::F);
    desktop.releaseKey(Key::Control);
    desktop.pressKey(Key::Enter);
    desktop.releaseKey(Key::Enter);
    EXPECT_EQ(nextLines(probe, 6),
              (std::vector<std::string>{"key press Control_L", "key press f", "key release f", "key release Control_L",
                                        "key press Return", "key release Return"}));
    EXPECT_EQ(desktop.pointerPosition(), (Point{123, 45}));
    EXPECT_EQ(desktop.monitors(), (std::vector<Rect>{{0, 0, 1280, 800}}));
}

// A press is answered only by the reading before the next one, so nothing may keep it back until then:
// the client must have it while the tool makes no further call.
TEST_F(X11InputTest, APressReachesTheClientBeforeTheToolCallsAgain) {
    ProbeClient probe(display());
    X11Desktop desktop;
    ASSERT_EQ(clickOnTheProbe(desktop, probe), kClickOnTheProbe);
    desktop.pressKey(Key::Control);
    EXPECT_EQ(probe.nextLine(), "key press Control_L");
    desktop.releaseKey(Key::Control);
    EXPECT_EQ(probe.nextLine(), "key release Control_L");
}

TEST_F(X11InputTest, TheAutomationGoingAwayLetsGoOfWhatItHolds) {
    ProbeClient probe(display());
    X11Desktop desktop;
    {
        AutomationContext automation(desktop);
        desktop.movePointer({10, 10});
        automation.held().pressButton();
        automation.held().press(Key::Control);
        automation.held().press(Key::F);
        automation.held().release(Key::F);
    }
    EXPECT_EQ(nextLines(probe, 5), (std::vector<std::string>{"button press 1 10 10", "key press Control_L",
                                                             "key press f", "key release f", "key release Control_L"}));
    EXPECT_EQ(probe.nextLine(), "button release 1 10 10");
}

// What another client holds down (xdotool stands in for the user's hands) and what the tool holds
// itself are both read from the server's key state.
TEST_F(X11InputTest, ModifiersDownAreReadFromTheServersKeyState) {
    X11Desktop desktop;
    EXPECT_EQ(desktop.modifiersDown(), 0u);
    const std::pair<const char*, ModifierSet> keys[] = {{"Shift_R", modifier::kShift},
                                                        {"Alt_L", modifier::kAlt},
                                                        {"Super_L", modifier::kSuper},
                                                        {"Control_R", modifier::kControl}};
    for (const auto& [name, bit] : keys) {
        ASSERT_TRUE(runForOutput({"xdotool", "keydown", name}, environment(), kProbeLimit)) << name;
        EXPECT_EQ(desktop.modifiersDown(), bit) << name;
        ASSERT_TRUE(runForOutput({"xdotool", "keyup", name}, environment(), kProbeLimit)) << name;
    }
    EXPECT_EQ(desktop.modifiersDown(), 0u);
    desktop.pressKey(Key::Control);
    EXPECT_EQ(desktop.modifiersDown(), modifier::kControl);
    desktop.releaseKey(Key::Control);
    EXPECT_EQ(desktop.modifiersDown(), 0u);
}

// The server reports the tool's own Shift as down, as it does the user's; only the chord's own is
// excused. xdotool stands in for the user's hand on a Shift key.
TEST_F(X11InputTest, AChordWithShiftPassesTheGuardAndTheUsersShiftDoesNot) {
    ProbeClient probe(display());
    X11Desktop desktop;
    desktop.movePointer({123, 45});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    ASSERT_EQ(nextLines(probe, 2), (std::vector<std::string>{"button press 1 123 45", "button release 1 123 45"}));
    AutomationContext automation(desktop);
    const Steps chord{Chord{{Key::Control, Key::Shift, Key::F}, std::chrono::milliseconds(20)}};

    ASSERT_NO_THROW(automation.executor().run(chord));
    EXPECT_EQ(nextLines(probe, 6),
              (std::vector<std::string>{"key press Control_L", "key press Shift_L", "key press f", "key release f",
                                        "key release Shift_L", "key release Control_L"}));

    ASSERT_TRUE(runForOutput({"xdotool", "keydown", "Shift_R"}, environment(), kProbeLimit));
    try {
        automation.executor().run(chord);
        ADD_FAILURE() << "the chord went out with the user's Shift down";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.kind(), FailureKind::ModifierHeld);
        EXPECT_EQ(std::get<ModifierHeld>(e.failure()).keys, modifier::kShift);
    }
    ASSERT_TRUE(runForOutput({"xdotool", "keyup", "Shift_R"}, environment(), kProbeLimit));
    // A key of the tool's own after the user's hand is off the Shift: between the two, only the
    // user's Shift came, and no key of the chord.
    desktop.pressKey(Key::A);
    desktop.releaseKey(Key::A);
    for (std::string line = probe.nextLine(); line != "key press a"; line = probe.nextLine()) {
        ASSERT_NE(line, "(nothing)");
        EXPECT_NE(line.find("Shift"), std::string::npos) << line;
    }
    EXPECT_EQ(probe.nextLine(), "key release a");
}

}  // namespace
}  // namespace pakto::test

namespace pakto::test {
namespace {

// A key tapped by another client: down and up again at once, with no look in between.
void tapKeyFromAnotherClient(const std::string& display, KeySym keysym) {
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    const KeyCode code = XKeysymToKeycode(other, keysym);
    XTestFakeKeyEvent(other, code, True, CurrentTime);
    XTestFakeKeyEvent(other, code, False, CurrentTime);
    XSync(other, False);
    XCloseDisplay(other);
}

// Raw events reach the watch's connection asynchronously; a look only drains what has arrived.
bool escapeSeenWithin(X11Desktop& desktop, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (desktop.escapePressedSinceLastAsked()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(X11InputTest, AQuickTapOfEscIsSeenOnceAndOtherKeysAreNot) {
    X11Desktop desktop;
    tapKeyFromAnotherClient(display(), XK_Escape);
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "the first look starts the watch";
    EXPECT_FALSE(escapeSeenWithin(desktop, std::chrono::milliseconds(200))) << "a tap from before the watch";

    tapKeyFromAnotherClient(display(), XK_Escape);
    EXPECT_TRUE(escapeSeenWithin(desktop, kProbeLimit));
    EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << "one tap, seen once";

    tapKeyFromAnotherClient(display(), XK_f);
    EXPECT_FALSE(escapeSeenWithin(desktop, std::chrono::milliseconds(200)));
}

// The keysyms of Esc's key and F's key swapped for as long as it lives, as a user's own keymap may move
// Esc (xmodmap, a desktop's "swap Esc and Caps Lock").
class EscapeSwappedWithF {
public:
    explicit EscapeSwappedWithF(const std::string& display)
        : display_(XOpenDisplay(display.c_str())), escape_(XKeysymToKeycode(display_, XK_Escape)),
          f_(XKeysymToKeycode(display_, XK_f)) {
        escapeRow_ = XGetKeyboardMapping(display_, escape_, 1, &escapeWidth_);
        fRow_ = XGetKeyboardMapping(display_, f_, 1, &fWidth_);
        XChangeKeyboardMapping(display_, escape_, fWidth_, fRow_, 1);
        XChangeKeyboardMapping(display_, f_, escapeWidth_, escapeRow_, 1);
        XSync(display_, False);
    }
    ~EscapeSwappedWithF() {
        XChangeKeyboardMapping(display_, escape_, escapeWidth_, escapeRow_, 1);
        XChangeKeyboardMapping(display_, f_, fWidth_, fRow_, 1);
        XSync(display_, False);
        XFree(escapeRow_);
        XFree(fRow_);
        XCloseDisplay(display_);
    }
    EscapeSwappedWithF(const EscapeSwappedWithF&) = delete;
    EscapeSwappedWithF& operator=(const EscapeSwappedWithF&) = delete;

private:
    Display* display_;
    KeyCode escape_, f_;
    KeySym* escapeRow_ = nullptr;
    KeySym* fRow_ = nullptr;
    int escapeWidth_ = 0, fWidth_ = 0;
};

// Esc is the key that carries it when it is pressed: one the watch has already seen as Esc may carry
// another keysym by then, and the other way round.
TEST_F(X11InputTest, AnEscMovedToAnotherKeyWhileTheWatchRunsIsSeenOnThatKeyOnly) {
    X11Desktop desktop;
    desktop.escapePressedSinceLastAsked();
    tapKeyFromAnotherClient(display(), XK_Escape);
    EXPECT_TRUE(escapeSeenWithin(desktop, kProbeLimit)) << "on its own key";
    EscapeSwappedWithF swapped(display());
    tapKeyFromAnotherClient(display(), XK_Escape);
    EXPECT_TRUE(escapeSeenWithin(desktop, kProbeLimit)) << "on F's key";
    tapKeyFromAnotherClient(display(), XK_f);
    EXPECT_FALSE(escapeSeenWithin(desktop, std::chrono::milliseconds(200))) << "on its former key, F now";
}

// The tool presses a key where the keymap has it at the press: a layout switched while it runs may
// have put another keysym on the key it pressed before.
TEST_F(X11InputTest, AKeyMovedWhileTheToolRunsIsPressedWhereItIsNow) {
    ProbeClient probe(display());
    X11Desktop desktop;
    ASSERT_EQ(clickOnTheProbe(desktop, probe), kClickOnTheProbe);
    desktop.pressKey(Key::F);
    desktop.releaseKey(Key::F);
    EXPECT_EQ(nextLines(probe, 2), (std::vector<std::string>{"key press f", "key release f"}));
    EscapeSwappedWithF swapped(display());
    desktop.pressKey(Key::F);
    desktop.releaseKey(Key::F);
    EXPECT_EQ(nextLines(probe, 2), (std::vector<std::string>{"key press f", "key release f"})) << "on Esc's former key";
}

// The key codes the server has down now, whoever pressed them.
std::vector<int> keysDownNow(const std::string& display) {
    Display* own = XOpenDisplay(display.c_str());
    EXPECT_NE(own, nullptr);
    if (!own) return {};
    char keys[32] = {};
    XQueryKeymap(own, keys);
    XCloseDisplay(own);
    std::vector<int> down;
    for (int code = 0; code < 256; ++code)
        if (keys[code / 8] & (1 << (code % 8))) down.push_back(code);
    return down;
}

// A key is let go where it was pressed: a layout switched between the press and its release may have
// put the key's keysym on another key, and the key pressed would stay down.
TEST_F(X11InputTest, AKeyMovedBetweenItsPressAndItsReleaseIsLetGoWhereItWasPressed) {
    X11Desktop desktop;
    AutomationContext automation(desktop);
    automation.held().press(Key::F);
    {
        EscapeSwappedWithF swapped(display());
        automation.held().release(Key::F);
        EXPECT_EQ(keysDownNow(display()), std::vector<int>{});
    }
    automation.held().press(Key::F);
    automation.held().release(Key::F);
    EXPECT_EQ(keysDownNow(display()), std::vector<int>{}) << "with the keymap as it was";
}

// The server's time now, as a property change on a window of its own stamps it: the clock of every
// input event, the window's click on Send's among them.
InputTime serverTimeNow(const std::string& display) {
    Display* own = XOpenDisplay(display.c_str());
    EXPECT_NE(own, nullptr);
    if (!own) return 0;
    const Window window = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(own, window, PropertyChangeMask);
    const Atom stamp = XInternAtom(own, "PAKTO_TEST_STAMP", False);
    XChangeProperty(own, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(own, window, PropertyChangeMask, &event);
    XDestroyWindow(own, window);
    XCloseDisplay(own);
    return static_cast<InputTime>(event.xproperty.time);
}

struct EscapeAroundStartCase {
    const char* name;
    bool tapBeforeStart;
    bool stops;
};

// The batch's start is the server's time of the click on Send; the window's thread comes to it later,
// after an Esc that followed it, and the watch keeps that Esc while it forgets one from before the
// click. The steps are a few milliseconds apart, so that no two share the server's millisecond.
TEST_F(X11InputTest, AnEscRightAfterTheStartIsKeptHoweverLateTheWatchIsToldAndOneBeforeItIsNot) {
    const EscapeAroundStartCase cases[] = {{"an Esc right after the start", false, true},
                                           {"an Esc right before the start", true, false}};
    for (const auto& c : cases) {
        X11Desktop desktop;
        desktop.escapePressedSinceLastAsked();
        const auto apart = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        if (c.tapBeforeStart) {
            tapKeyFromAnotherClient(display(), XK_Escape);
            apart();
        }
        const InputTime start = serverTimeNow(display());
        apart();
        if (!c.tapBeforeStart) tapKeyFromAnotherClient(display(), XK_Escape);
        // Late: the tap has reached the watch's connection by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        desktop.forgetEscapeBefore(start);
        EXPECT_EQ(desktop.escapePressedSinceLastAsked(), c.stops) << c.name;
        EXPECT_FALSE(desktop.escapePressedSinceLastAsked()) << c.name << ": seen once";
    }
}

// An Esc held down since before the start: the server repeats a held key after 660 ms, and sends no
// raw press for a repetition, so the batch does not stop.
TEST_F(X11InputTest, AnEscHeldSinceBeforeTheStartDoesNotCount) {
    X11Desktop desktop;
    desktop.escapePressedSinceLastAsked();
    Display* other = XOpenDisplay(display().c_str());
    ASSERT_NE(other, nullptr);
    const KeyCode escape = XKeysymToKeycode(other, XK_Escape);
    XTestFakeKeyEvent(other, escape, True, CurrentTime);
    XSync(other, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    desktop.forgetEscapeBefore(serverTimeNow(display()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    XTestFakeKeyEvent(other, escape, False, CurrentTime);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_FALSE(escapeSeenWithin(desktop, std::chrono::milliseconds(200)));
}

// The tool's own Esc comes back from the server like anyone's, and is no stop: the batch goes on past
// it. Another client's Esc, sent through XTEST as the tool's own is, stops it.
TEST_F(X11InputTest, TheToolsOwnEscDoesNotStopItsBatchAndAnotherClientsDoes) {
    X11Desktop desktop;
    desktop.movePointer({123, 45});
    AutomationContext automation(desktop);
    const Steps ownEscape{PressKey{Key::Escape}, Wait{std::chrono::milliseconds(200)}};
    EXPECT_NO_THROW(automation.executor().run(ownEscape));
    EXPECT_FALSE(escapeSeenWithin(desktop, std::chrono::milliseconds(200))) << "its echo is the tool's own";

    tapKeyFromAnotherClient(display(), XK_Escape);
    try {
        automation.executor().run(Steps{Wait{kProbeLimit}});
        ADD_FAILURE() << "the batch went on past another client's Esc";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.kind(), FailureKind::UserStop);
        EXPECT_EQ(std::get<UserStop>(e.failure()).source, StopSource::Escape);
    }
}

// Another client's input, as xdotool sends it: through XTEST too, like the tool's own.
void motionFromAnotherClient(const std::string& display) {
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    XTestFakeMotionEvent(other, DefaultScreen(other), 300, 200, CurrentTime);
    XSync(other, False);
    XCloseDisplay(other);
}

void clickFromAnotherClient(const std::string& display) {
    Display* other = XOpenDisplay(display.c_str());
    ASSERT_NE(other, nullptr);
    XTestFakeButtonEvent(other, 1, True, CurrentTime);
    XTestFakeButtonEvent(other, 1, False, CurrentTime);
    XSync(other, False);
    XCloseDisplay(other);
}

// As the executor asks: a look for Esc drains the queue, then the question.
bool inputSeenWithin(X11Desktop& desktop, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        desktop.escapePressedSinceLastAsked();
        if (desktop.inputSinceLastAsked()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void ownPaste(X11Desktop& desktop) {
    desktop.pressKey(Key::Control);
    desktop.pressKey(Key::V);
    desktop.releaseKey(Key::V);
    desktop.releaseKey(Key::Control);
}

// The tool's own presses and motions come back from the server like anyone's; they are no input since
// the last look, so the checks between a chord's keys skip their reads. Anything else is, at once,
// whichever comes first when another client sends the same key as the tool. (A press of a key that
// the XTEST device already holds down, the tool's own Ctrl, makes no event at all.)
TEST_F(X11InputTest, TheToolsOwnInputIsNoInputSinceTheLastLookAndAnotherClientsIs) {
    X11Desktop desktop;
    desktop.escapePressedSinceLastAsked();
    desktop.inputSinceLastAsked();
    // The same point twice: the server sends a motion for each.
    desktop.movePointer({40, 40});
    desktop.movePointer({40, 40});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    ownPaste(desktop);
    EXPECT_FALSE(inputSeenWithin(desktop, std::chrono::milliseconds(200)));

    struct Case {
        const char* name;
        std::function<void()> before;  // before the tool's Ctrl
        std::function<void()> inside;  // between its Ctrl and its V
    };
    const std::string d = display();
    const Case cases[] = {
        {"a Shift between the Ctrl and the V", nullptr, [&] { tapKeyFromAnotherClient(d, XK_Shift_L); }},
        {"the same Ctrl just before the tool's", [&] { tapKeyFromAnotherClient(d, XK_Control_L); }, nullptr},
        {"the same V between the Ctrl and the V", nullptr, [&] { tapKeyFromAnotherClient(d, XK_v); }},
        {"a motion between the Ctrl and the V", nullptr, [&] { motionFromAnotherClient(d); }},
        {"a click between the Ctrl and the V", nullptr, [&] { clickFromAnotherClient(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        desktop.pressKey(Key::Control);
        if (c.inside) c.inside();
        desktop.pressKey(Key::V);
        desktop.releaseKey(Key::V);
        desktop.releaseKey(Key::Control);
        EXPECT_TRUE(inputSeenWithin(desktop, kProbeLimit));
        ownPaste(desktop);
        EXPECT_FALSE(inputSeenWithin(desktop, std::chrono::milliseconds(100))) << "seen once, and own keys after it";
    }
}

}  // namespace
}  // namespace pakto::test
