/*
 * Times a batch's desktop calls by standing between the tool and the desktop that does the work.
 * Each override here runs the wrapped call inside timed(), which appends one record to calls_
 * after the call returns. The waits and checkInputAndClipboard first read the calling thread's
 * processor time, and the waits may then go back to the newest record to fill in what was asked of
 * them. Records and processor readings are kept without a lock, so these calls must come from one
 * thread at a time.
 */
#include "timed_desktop.h"

#include <algorithm>
#include <type_traits>

#include "process_usage.h"

namespace pakto::bench {

// Gives the Desktop method's name, which can differ from the enumerator's: WindowPrivilege reads
// "windowAtIsMorePrivileged". A napUntilInput call appears as "napUntil" or "sleepUntil",
// depending on how it was noted. With no default case, compilers can warn when a new kind lacks a
// name.
const char* callName(CallKind kind) {
    switch (kind) {
        case CallKind::CheckInputAndClipboard: return "checkInputAndClipboard";
        case CallKind::MovePointer: return "movePointer";
        case CallKind::PressLeftButton: return "pressLeftButton";
        case CallKind::ReleaseLeftButton: return "releaseLeftButton";
        case CallKind::PressKey: return "pressKey";
        case CallKind::ReleaseKey: return "releaseKey";
        case CallKind::SetClipboardText: return "setClipboardText";
        case CallKind::SetClipboardFile: return "setClipboardFile";
        case CallKind::Sleep: return "sleepUntil";
        case CallKind::Nap: return "napUntil";
        case CallKind::PointerPosition: return "pointerPosition";
        case CallKind::Monitors: return "monitors";
        case CallKind::ActiveApplication: return "activeApplication";
        case CallKind::OwnApplication: return "ownApplication";
        case CallKind::ModifiersDown: return "modifiersDown";
        case CallKind::WindowPrivilege: return "windowAtIsMorePrivileged";
        case CallKind::ClipboardStillOurs: return "clipboardStillOurs";
        case CallKind::ClipboardText: return "clipboardText";
        case CallKind::EscapePressed: return "escapePressedSinceLastAsked";
        case CallKind::ForgetEscape: return "forgetEscapeBefore";
        case CallKind::ActiveWindow: return "activeWindow";
        case CallKind::WindowAt: return "windowAt";
        case CallKind::DescribeWindow: return "describeWindow";
        case CallKind::ReadKeyChecks: return "readKeyChecks";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// Only a reference to inner is kept, so it must outlive this object. Past expectedCalls the vector
// grows in the middle of a batch; clear() keeps the capacity for the next one.
TimedDesktop::TimedDesktop(Desktop& inner, std::size_t expectedCalls) : inner_(inner) { calls_.reserve(expectedCalls); }

// A call that throws is not noted: the batch stops there and the benchmark fails anyway.
template <typename Call>
auto TimedDesktop::timed(CallKind kind, Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    // A void result can't be held in a variable, so it needs a branch of its own. In both, the end
    // time is read before push_back runs, so storing the record isn't counted in the call.
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        calls_.push_back({kind, start, std::chrono::steady_clock::now()});
    } else {
        auto result = call();
        calls_.push_back({kind, start, std::chrono::steady_clock::now()});
        return result;
    }
}

// The first reading after clear() stays as the base and later ones only move the last: readings of
// 2.0, 2.3 and 2.9 s make callerCpuSeconds() 0.9.
void TimedDesktop::noteCallerCpu() {
    lastCallerCpu_ = cpuSecondsOfThisThread();
    if (!firstCallerCpu_) firstCallerCpu_ = lastCallerCpu_;
}

void TimedDesktop::checkInputAndClipboard() {
    noteCallerCpu();
    timed(CallKind::CheckInputAndClipboard, [&] { inner_.checkInputAndClipboard(); });
}
void TimedDesktop::movePointer(Point to) {
    timed(CallKind::MovePointer, [&] { inner_.movePointer(to); });
}
void TimedDesktop::pressLeftButton() {
    timed(CallKind::PressLeftButton, [&] { inner_.pressLeftButton(); });
}
void TimedDesktop::releaseLeftButton() {
    timed(CallKind::ReleaseLeftButton, [&] { inner_.releaseLeftButton(); });
}
// The record doesn't say which key it was; presses of different keys differ only in their times.
void TimedDesktop::pressKey(Key key) {
    timed(CallKind::PressKey, [&] { inner_.pressKey(key); });
}
void TimedDesktop::releaseKey(Key key) {
    timed(CallKind::ReleaseKey, [&] { inner_.releaseKey(key); });
}
void TimedDesktop::setClipboardText(const std::string& utf8) {
    timed(CallKind::SetClipboardText, [&] { inner_.setClipboardText(utf8); });
}

void TimedDesktop::setClipboardFile(const std::string& utf8Path) {
    timed(CallKind::SetClipboardFile, [&] { inner_.setClipboardFile(utf8Path); });
}
void TimedDesktop::sleepUntil(TimePoint deadline) {
    // Read before timed() starts its clock, so the reading isn't counted as part of the wait.
    noteCallerCpu();
    timed(CallKind::Sleep, [&] { inner_.sleepUntil(deadline); });
    CallRecord& sleep = calls_.back();
    sleep.deadline = deadline;
    // Counted from the recorded start: a start at 100 ms with a deadline of 130 asks for 30 ms,
    // and a deadline already past asks for 0 instead of a negative length.
    sleep.requested = std::max(std::chrono::duration_cast<Duration>(deadline - sleep.start), Duration{0});
}
void TimedDesktop::napUntil(TimePoint until) {
    noteCallerCpu();
    timed(CallKind::Nap, [&] { inner_.napUntil(until); });
    CallRecord& nap = calls_.back();
    nap.requested = std::max(std::chrono::duration_cast<Duration>(until - nap.start), Duration{0});
}
// A nap that input ends early is noted as a nap all the same: it spends the wait, not the batch's work.
// One that ends on time and ran to its end ended its wait, as a sleep would have: it is noted as one.
NapEnd TimedDesktop::napUntilInput(TimePoint until) {
    noteCallerCpu();
    const bool onTime = inner_.napAbilities().endOnTime;
    const NapEnd end = timed(CallKind::Nap, [&] { return inner_.napUntilInput(until); });
    CallRecord& nap = calls_.back();
    // Judged by the clock, not by `end`. With a start at 100 ms and `until` at 200, waking at 150
    // leaves a nap with `requested` still 0; waking at 201 makes a sleep of 100 ms that overslept
    // by 1.
    if (!onTime || nap.end < until) return end;
    nap.kind = CallKind::Sleep;
    nap.deadline = until;
    nap.requested = std::max(std::chrono::duration_cast<Duration>(until - nap.start), Duration{0});
    return end;
}
Point TimedDesktop::pointerPosition() {
    return timed(CallKind::PointerPosition, [&] { return inner_.pointerPosition(); });
}
std::vector<Rect> TimedDesktop::monitors() {
    return timed(CallKind::Monitors, [&] { return inner_.monitors(); });
}
ApplicationId TimedDesktop::activeApplication() {
    return timed(CallKind::ActiveApplication, [&] { return inner_.activeApplication(); });
}
ApplicationId TimedDesktop::ownApplication() {
    return timed(CallKind::OwnApplication, [&] { return inner_.ownApplication(); });
}
bool TimedDesktop::windowAtIsMorePrivileged(Point p) {
    return timed(CallKind::WindowPrivilege, [&] { return inner_.windowAtIsMorePrivileged(p); });
}
ModifierSet TimedDesktop::modifiersDown() {
    return timed(CallKind::ModifiersDown, [&] { return inner_.modifiersDown(); });
}
bool TimedDesktop::clipboardStillOurs() {
    return timed(CallKind::ClipboardStillOurs, [&] { return inner_.clipboardStillOurs(); });
}
// The text is fully fetched before the end time is read, so the record covers the whole transfer.
std::optional<std::string> TimedDesktop::clipboardText() {
    return timed(CallKind::ClipboardText, [&] { return inner_.clipboardText(); });
}

bool TimedDesktop::escapePressedSinceLastAsked() {
    return timed(CallKind::EscapePressed, [&] { return inner_.escapePressedSinceLastAsked(); });
}
void TimedDesktop::forgetEscapeBefore(InputTime start) {
    timed(CallKind::ForgetEscape, [&] { inner_.forgetEscapeBefore(start); });
}

WindowId TimedDesktop::activeWindow() {
    return timed(CallKind::ActiveWindow, [&] { return inner_.activeWindow(); });
}
WindowId TimedDesktop::windowAt(Point p) {
    return timed(CallKind::WindowAt, [&] { return inner_.windowAt(p); });
}
WindowDescription TimedDesktop::describeWindow(WindowId window) {
    return timed(CallKind::DescribeWindow, [&] { return inner_.describeWindow(window); });
}

KeyCheckReadings TimedDesktop::readKeyChecks(KeyCheckAsk ask) {
    return timed(CallKind::ReadKeyChecks, [&] { return inner_.readKeyChecks(ask); });
}

}  // namespace pakto::bench
