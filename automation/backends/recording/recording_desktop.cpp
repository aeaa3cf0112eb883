#include "recording_desktop.h"

#include <algorithm>

#include "automation_error.h"

namespace pakto {

std::string keyName(Key key) {
    switch (key) {
        case Key::Control: return "Ctrl";
        case Key::Shift: return "Shift";
        case Key::F: return "F";
        case Key::V: return "V";
        case Key::Enter: return "Enter";
        case Key::A: return "A";
        case Key::Escape: return "Esc";
    }
    return "?";
}

namespace {

// Removes one match only, so a key pressed twice needs two releases; releasing what is not down
// changes nothing.
void forget(std::vector<std::optional<Key>>& down, std::optional<Key> thing) {
    auto it = std::find(down.begin(), down.end(), thing);
    if (it != down.end()) down.erase(it);
}

}  // namespace

void RecordingDesktop::record(const std::string& what) {
    const Duration startedAt = elapsed_;
    if (beforeEvent) beforeEvent(what);
    if (keepEvents) events_.push_back({startedAt, what});
}

void RecordingDesktop::checkInputAndClipboard() {
    if (notReady_) throw *notReady_;
}

void RecordingDesktop::movePointer(Point to) {
    record("move " + std::to_string(to.x) + "," + std::to_string(to.y));
    pointer_ = to;
}

void RecordingDesktop::pressLeftButton() {
    record("button down");
    down_.push_back(std::nullopt);
}

void RecordingDesktop::releaseLeftButton() {
    record("button up");
    forget(down_, std::nullopt);
}

void RecordingDesktop::pressKey(Key key) {
    record("down " + keyName(key));
    down_.push_back(key);
    // Only the time is queued; the text is taken later by settleReads. Ctrl is not checked, so
    // every V counts as a paste.
    if (key == Key::V && pasteReadDelay) pendingReads_.push_back(elapsed_ + *pasteReadDelay);
}

void RecordingDesktop::releaseKey(Key key) {
    record("up " + keyName(key));
    forget(down_, key);
}

void RecordingDesktop::setClipboardText(const std::string& utf8) {
    record("clipboard " + utf8);
    settleReads();
    clipboard_ = utf8;
    clipboardFile_.reset();
    clipboardOurs_ = true;
    firstReadOfText_ = readsDone_.size();
}

void RecordingDesktop::setClipboardFile(const std::string& utf8Path) {
    record("clipboard file " + utf8Path);
    settleReads();
    clipboard_.clear();
    clipboardFile_ = utf8Path;
    clipboardOurs_ = true;
    firstReadOfText_ = readsDone_.size();
}

void RecordingDesktop::settleReads() {
    std::sort(pendingReads_.begin(), pendingReads_.end());
    auto due = pendingReads_.begin();
    for (; due != pendingReads_.end() && *due <= elapsed_; ++due)
        readsDone_.push_back({*due, clipboardFile_.value_or(clipboard_), clipboardFile_.has_value()});
    pendingReads_.erase(pendingReads_.begin(), due);
}

ClipboardReads RecordingDesktop::clipboardReads() {
    settleReads();
    // Reads before this index took earlier texts, so equality means nobody has read the current
    // one.
    if (readsDone_.size() == firstReadOfText_) return {std::nullopt, !seesOnlyFirstRead};
    const ClipboardRead& seen = seesOnlyFirstRead ? readsDone_[firstReadOfText_] : readsDone_.back();
    return {TimePoint{} + seen.at, !seesOnlyFirstRead};
}

const std::vector<RecordingDesktop::ClipboardRead>& RecordingDesktop::clipboardReadsDone() {
    settleReads();
    return readsDone_;
}

ApplicationId RecordingDesktop::activeApplication() {
    if (blankReads_ == 0) return applicationOfWindow(activeWindow_);
    // Only this call uses up a blank read; activeWindow reports 0 meanwhile without counting down.
    --blankReads_;
    return 0;
}

// The client is named as WeChat is on Windows, the tool as itself; any other window by its ids.
WindowDescription RecordingDesktop::describeWindow(WindowId window) {
    const ApplicationId app = applicationOfWindow(window);
    if (window == 0) return {};
    if (app == kShellApplication) return {app, "", "explorer.exe", true};
    if (app == kOwnApplication) return {app, "Pakto主界面", "pakto.exe", false};
    if (app == kClientApplication)
        return {app, window == kClientWindow ? "微信" : "微信窗口 " + std::to_string(window), "WeChat.exe", false};
    return {app, "窗口 " + std::to_string(window), "程序" + std::to_string(app) + ".exe", false};
}

ModifierSet RecordingDesktop::modifiersDown() {
    ModifierSet down = userModifiers_;
    for (const std::optional<Key>& key : down_)
        if (key) down |= modifierHeldBy(*key);
    return down;
}

// The last tap alone tells: if it came before the start, so did every other.
void RecordingDesktop::forgetEscapeBefore(InputTime start) {
    if (escapeDownAt_ && inputCameBefore(*escapeDownAt_, start)) escapeDownAt_.reset();
}

InputTime RecordingDesktop::inputTimeNow() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed_).count();
    return static_cast<InputTime>(inputClockAtZero + static_cast<InputTime>(ms));
}

std::vector<std::string> RecordingDesktop::held() const {
    std::vector<std::string> names;
    for (const std::optional<Key>& key : down_) names.push_back(key ? keyName(*key) : "button");
    return names;
}

namespace {

std::string restUntil(const char* kind, TimePoint until) {
    return std::string(kind) + " " + std::to_string(std::chrono::duration_cast<Duration>(until - TimePoint{}).count()) +
           " us";
}

}  // namespace

void RecordingDesktop::sleepUntil(TimePoint deadline) {
    if (keepEvents) rests_.push_back(restUntil("sleep", deadline));
    if (duringWait) duringWait();
    actUntil(std::chrono::duration_cast<Duration>(deadline - TimePoint{}), false);
    // The later of the two times keeps the clock from running back: at 500 us, a deadline of 300
    // with a lateWakeUp of 10 ends at 510.
    elapsed_ = std::max(elapsed_, std::chrono::duration_cast<Duration>(deadline - TimePoint{})) + lateWakeUp;
}

NapEnd RecordingDesktop::napUntilInput(TimePoint until) {
    if (napsWake)
        napWokenByInput(until);
    else
        sleepUntil(until);
    return napEndAt(now(), until);
}

void RecordingDesktop::napWokenByInput(TimePoint until) {
    if (keepEvents) rests_.push_back(restUntil("nap", until));
    if (duringWait) duringWait();
    if (std::exchange(woken_, false)) return;
    const auto end = std::chrono::duration_cast<Duration>(until - TimePoint{});
    if (const std::optional<Duration> input = actUntil(end, true)) {
        woken_ = false;
        elapsed_ = std::max(elapsed_, *input);
        return;
    }
    elapsed_ = std::max(elapsed_, end) + lateWakeUp;
}

std::optional<Duration> RecordingDesktop::actUntil(Duration until, bool firstOnly) {
    std::optional<Duration> first;
    // Stable, so acts set for the same time run in the order they were queued.
    std::stable_sort(acts_.begin(), acts_.end(), [](const UserAct& a, const UserAct& b) { return a.at < b.at; });
    while (!acts_.empty() && acts_.front().at <= until) {
        // Taken out of the queue before it runs, since an act may queue another and so move the
        // vector's elements.
        const UserAct due = std::move(acts_.front());
        acts_.erase(acts_.begin());
        if (!first) first = due.at;
        due.act();
        if (firstOnly) break;
    }
    return first;
}

}  // namespace pakto
