#pragma once
// A desktop that forwards every call to another one and notes when each call started and ended on a
// steady clock, so a benchmark can tell how long the tool really waited against what it asked for,
// and where the rest of the time went (X round trips, clipboard hand-over).

#include <chrono>
#include <optional>
#include <vector>

#include "desktop.h"

namespace pakto::bench {

enum class CallKind {
    CheckInputAndClipboard,
    MovePointer,
    PressLeftButton,
    ReleaseLeftButton,
    PressKey,
    ReleaseKey,
    SetClipboardText,
    SetClipboardFile,
    Sleep,
    Nap,
    PointerPosition,
    Monitors,
    ActiveApplication,
    OwnApplication,
    ModifiersDown,
    WindowPrivilege,
    ClipboardStillOurs,
    ClipboardText,
    EscapePressed,
    ForgetEscape,
    ActiveWindow,
    WindowAt,
    DescribeWindow,
    ReadKeyChecks,
};

const char* callName(CallKind kind);

struct CallRecord {
    CallKind kind;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point end;
    // Only for Sleep: the deadline it was given; for Sleep and Nap, the time from its start to where it
    // was to end.
    std::chrono::steady_clock::time_point deadline{};
    Duration requested{0};

    std::chrono::nanoseconds elapsed() const { return end - start; }
};

class TimedDesktop : public Desktop {
public:
    // Room for the records is taken now, so noting a call never allocates while a batch runs.
    explicit TimedDesktop(Desktop& inner, std::size_t expectedCalls = 1 << 16);

    const std::vector<CallRecord>& calls() const { return calls_; }
    void clear() {
        calls_.clear();
        firstCallerCpu_.reset();
    }
    // The processor time of the thread that calls, from its first call since clear() to the start of
    // its last wait: read once a wait, where a reading costs nothing of the batch's pace.
    double callerCpuSeconds() const { return firstCallerCpu_ ? lastCallerCpu_ - *firstCallerCpu_ : 0; }

    void checkInputAndClipboard() override;
    void movePointer(Point to) override;
    // Asked before each press; passed on unnoted, as the press that follows is noted. On X11 the
    // button's code costs a round trip of its own (the pointer mapping), which the figures leave out.
    InputCode codeOf(Key key) override { return inner_.codeOf(key); }
    InputCode codeOfLeftButton() override { return inner_.codeOfLeftButton(); }
    void pressLeftButton() override;
    void releaseLeftButton() override;
    void pressKey(Key key) override;
    void releaseKey(Key key) override;
    void setClipboardText(const std::string& utf8) override;
    void setClipboardFile(const std::string& utf8Path) override;
    // Read by the timeline before every wait; passed on unnoted, as it costs no round trip.
    TimePoint now() override { return inner_.now(); }
    void sleepUntil(TimePoint deadline) override;
    // Noted apart from the sleeps: a look for the stop inside a wait, with no deadline to keep.
    void napUntil(TimePoint until) override;
    Point pointerPosition() override;
    std::vector<Rect> monitors() override;
    ApplicationId activeApplication() override;
    ApplicationId ownApplication() override;
    ModifierSet modifiersDown() override;
    bool windowAtIsMorePrivileged(Point p) override;
    bool clipboardStillOurs() override;
    std::optional<std::string> clipboardText() override;
    // Read while the executor waits for a paste to be taken; passed on unnoted, as it costs no round trip.
    ClipboardReads clipboardReads() override { return inner_.clipboardReads(); }
    bool escapePressedSinceLastAsked() override;
    void forgetEscapeBefore(InputTime start) override;
    // Read between a chord's keys; passed on unnoted, as it costs no round trip.
    bool inputSinceLastAsked() override { return inner_.inputSinceLastAsked(); }
    NapAbilities napAbilities() override { return inner_.napAbilities(); }
    NapEnd napUntilInput(TimePoint until) override;
    void wakeNap() noexcept override { inner_.wakeNap(); }
    WindowId activeWindow() override;
    WindowId windowAt(Point p) override;
    WindowDescription describeWindow(WindowId window) override;
    KeyCheckReadings readKeyChecks(KeyCheckAsk ask) override;

private:
    template <typename Call>
    auto timed(CallKind kind, Call&& call);

    void noteCallerCpu();

    Desktop& inner_;
    std::vector<CallRecord> calls_;
    std::optional<double> firstCallerCpu_;
    double lastCallerCpu_ = 0;
};

}  // namespace pakto::bench
