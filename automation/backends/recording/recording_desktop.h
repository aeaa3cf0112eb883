#pragma once
// A desktop that records every event and clipboard write on a virtual clock instead of doing them, and
// sleeps by moving that clock on. Tests read the whole choreography back as one list and compare it
// in one assertion.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation_error.h"
#include "desktop.h"

namespace pakto {

struct RecordedEvent {
    Duration at;       // virtual time since the recorder was made
    std::string what;  // "move 16,16", "down Ctrl", "up V", "button down", "clipboard 你好", ...
};

class RecordingDesktop : public Desktop {
public:
    // Called before each recorded event with the event's text; a test may throw from it to simulate a
    // platform failure, change the pointer or the active application to simulate the user, or spend()
    // time to make the event slow. The event is stamped with the time it started.
    std::function<void(const std::string& what)> beforeEvent;
    // Called at the start of every sleep: what the user does while the tool waits.
    std::function<void()> duringWait;

    void checkInputAndClipboard() override;
    void movePointer(Point to) override;
    // Codes of the recorder's own, unrecorded: the key's place in Key, and one for the button.
    InputCode codeOf(Key key) override { return static_cast<InputCode>(key) + 1; }
    InputCode codeOfLeftButton() override { return 0x100; }
    void pressLeftButton() override;
    void releaseLeftButton() override;
    void pressKey(Key key) override;
    void releaseKey(Key key) override;
    void setClipboardText(const std::string& utf8) override;
    // Recorded as "clipboard file /path"; while the file is on offer the clipboard holds no text.
    void setClipboardFile(const std::string& utf8Path) override;
    bool clipboardStillOurs() override { return clipboardOurs_; }
    std::optional<std::string> clipboardText() override {
        if (clipboardFile_) return std::nullopt;
        return clipboard_;
    }
    ClipboardReads clipboardReads() override;
    TimePoint now() override { return TimePoint{} + elapsed_; }
    void sleepUntil(TimePoint deadline) override;
    // On the virtual clock a nap is a sleep: it ends exactly at `until`, late only by lateWakeUp.
    void napUntil(TimePoint until) override { sleepUntil(until); }
    NapAbilities napAbilities() override { return {napsWake, napsOnTime}; }
    NapEnd napUntilInput(TimePoint until) override;
    void wakeNap() noexcept override { woken_ = true; }
    Point pointerPosition() override { return pointer_; }
    std::vector<Rect> monitors() override { return monitors_; }
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override { return kOwnApplication; }
    // The user's modifiers and those of every key the tool holds, as a real keyboard reports both.
    ModifierSet modifiersDown() override;
    bool escapePressedSinceLastAsked() override { return std::exchange(escapeDownAt_, std::nullopt).has_value(); }
    void forgetEscapeBefore(InputTime start) override;
    // The recording cannot tell, so every check between a chord's keys reads the desktop.
    bool inputSinceLastAsked() override { return true; }
    bool windowAtIsMorePrivileged(Point p) override { return privilegedWindow_ && privilegedWindow_->contains(p); }
    WindowId activeWindow() override { return blankReads_ > 0 ? 0 : activeWindow_; }
    WindowId windowAt(Point) override { return windowAtPoint_.value_or(activeWindow_); }
    WindowDescription describeWindow(WindowId window) override;
    KeyCheckReadings readKeyChecks(KeyCheckAsk ask) override {
        return readKeyChecksOneByOne(*this, *this, *this, *this, ask);
    }

    // The client reads the clipboard this long after each V goes down, as a client that is busy when
    // the Ctrl+V arrives handles it later; nothing: it never reads. A prompt client by default.
    std::optional<Duration> pasteReadDelay = Duration{0};
    // Only the first read of each text is seen, as with Windows' delayed rendering.
    bool seesOnlyFirstRead = false;
    // Another program (a clipboard manager) reads the clipboard at this virtual time.
    void readClipboardAt(Duration at) { pendingReads_.push_back(at); }
    // What each read took from the clipboard, in order: what the client pasted.
    struct ClipboardRead {
        Duration at;
        std::string text;  // the file's path, where `file`
        bool file = false;
    };
    const std::vector<ClipboardRead>& clipboardReadsDone();

    // The naps wake at the user's input and at wakeNap, as on a desktop that tells of input; else they
    // run to their end as every sleep does.
    bool napsWake = false;
    // A nap that nothing wakes ends as precisely as a sleep, as on a desktop with a precise timer.
    bool napsOnTime = false;
    // Every sleep and nap so far, in order: "sleep 95000 us" or "nap 95000 us", with the time it was to
    // end on the virtual clock; each is one wake-up of the tool's thread on a real desktop. Kept
    // with the events (keepEvents).
    const std::vector<std::string>& rests() const { return rests_; }
    // What the user does at this virtual time (taps Esc, presses the stop button): a nap that wakes at
    // input ends then; any other sleep goes on to its end, and the act is done on its way.
    void userActsAt(Duration at, std::function<void()> act) { acts_.push_back({at, std::move(act)}); }

    // Added to every sleep: a real desktop's late wake-up.
    Duration lateWakeUp{0};

    // A long batch can keep no events and no rests, so that its test measures the tool, not the log.
    bool keepEvents = true;

    const std::vector<RecordedEvent>& events() const { return events_; }
    // Virtual time since the recorder was made.
    Duration elapsed() const { return elapsed_; }
    // Moves the clock on without a sleep: the time an event costs on a real desktop.
    void spend(Duration d) { elapsed_ += d; }
    const std::string& clipboard() const { return clipboard_; }
    // The file the clipboard offers; nothing while it holds a text.
    const std::optional<std::string>& clipboardFile() const { return clipboardFile_; }
    // Keys and the button that are down now, as "Ctrl", "V", "button"..., in the order pressed.
    std::vector<std::string> held() const;

    void placePointer(Point p) { pointer_ = p; }
    // The desktop's monitors from now on, the primary one first (one of 1920 x 1080 until then).
    void setMonitors(std::vector<Rect> monitors) { monitors_ = std::move(monitors); }
    // The main window of `app` comes forward (none for 0): window 0 of it.
    void activate(ApplicationId app) { activeWindow_ = mainWindowOf(app); }
    // A given window comes forward: windowOf(app, n) is the n-th window of `app`.
    void activateWindow(WindowId window) { activeWindow_ = window; }
    // The window that lies at every point from now on, whatever is active; until then the active
    // window lies there, so a click brings forward what lies beneath it.
    void placeWindowAtPoint(WindowId window) { windowAtPoint_ = window; }
    // The next `reads` reads of the active application find no window, as while the activation
    // passes from one window to the next.
    void blankForeground(int reads) { blankReads_ = reads; }
    // The modifier keys the user holds down from now on.
    void holdModifiers(ModifierSet keys) { userModifiers_ = keys; }
    // Another program writes the clipboard.
    void takeClipboard(std::string utf8) {
        settleReads();
        clipboard_ = std::move(utf8);
        clipboardFile_.reset();
        clipboardOurs_ = false;
        firstReadOfText_ = readsDone_.size();
    }
    // checkInputAndClipboard throws `why` from now on.
    void failReadiness(AutomationError why) { notReady_ = std::move(why); }
    // A window of a program with more rights than the tool covers `area` from now on.
    void placePrivilegedWindow(Rect area) { privilegedWindow_ = area; }
    // The user taps Esc: down and up again before anyone looks, stamped with inputTimeNow().
    void tapEscape() { escapeDownAt_ = inputTimeNow(); }
    // What the platform's input clock read at virtual time 0, so that a test puts its wrap anywhere.
    InputTime inputClockAtZero = 0;
    // The input clock now: the virtual time in whole milliseconds on from inputClockAtZero.
    InputTime inputTimeNow() const;

    static constexpr ApplicationId kOwnApplication = 1;
    static constexpr ApplicationId kClientApplication = 2;
    static constexpr WindowId windowOf(ApplicationId app, int n) { return app * 100 + static_cast<WindowId>(n); }
    static constexpr WindowId mainWindowOf(ApplicationId app) { return app == 0 ? 0 : windowOf(app, 0); }
    static constexpr ApplicationId applicationOfWindow(WindowId window) { return window / 100; }
    static constexpr WindowId kClientWindow = kClientApplication * 100;
    static constexpr WindowId kOwnWindow = kOwnApplication * 100;
    // The desktop itself: a window of the shell, no application of the user's.
    static constexpr ApplicationId kShellApplication = 9;
    static constexpr WindowId kShellWindow = kShellApplication * 100;

private:
    void record(const std::string& what);
    // A nap that the user's acts and wakeNap end, where napsWake says so.
    void napWokenByInput(TimePoint until);
    std::vector<std::string> rests_;
    // The reads due by now take what the clipboard holds now: called before it changes and when asked.
    void settleReads();
    // Does, in order, what the user does by `until` (only the first of it when `firstOnly`), and says
    // when the first of it came.
    std::optional<Duration> actUntil(Duration until, bool firstOnly);

    Duration elapsed_{0};
    Point pointer_{400, 300};
    std::vector<Rect> monitors_{{0, 0, 1920, 1080}};
    WindowId activeWindow_ = kClientWindow;
    std::optional<WindowId> windowAtPoint_;
    int blankReads_ = 0;
    ModifierSet userModifiers_ = 0;
    std::optional<InputTime> escapeDownAt_;  // the last tap no look has seen
    bool woken_ = false;
    struct UserAct {
        Duration at;
        std::function<void()> act;
    };
    std::vector<UserAct> acts_;
    std::optional<Rect> privilegedWindow_;
    std::string clipboard_;
    std::optional<std::string> clipboardFile_;
    bool clipboardOurs_ = false;
    std::vector<Duration> pendingReads_;
    std::vector<ClipboardRead> readsDone_;
    std::size_t firstReadOfText_ = 0;  // where the reads of the clipboard's current text begin
    std::optional<AutomationError> notReady_;
    std::vector<std::optional<Key>> down_;  // what the tool holds, in the order pressed; no key: the button
    std::vector<RecordedEvent> events_;
};

std::string keyName(Key key);

}  // namespace pakto
