#include "step_executor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "automation_error.h"
#include "file_check.h"
#include "held_input.h"
#include "monitor_layout.h"
#include "overloaded.h"
#include "safety_guard.h"
#include "stop_request.h"
#include "wait_timeline.h"

namespace pakto {

namespace {

Point between(Point from, Point to, double fraction) {
    return {static_cast<int>(std::lround(from.x + (to.x - from.x) * fraction)),
            static_cast<int>(std::lround(from.y + (to.y - from.y) * fraction))};
}

// Each step type says it (step.h).
bool reachesTheDesktop(const Step& step) {
    return std::visit([](const auto& s) { return std::decay_t<decltype(s)>::kReachesTheDesktop; }, step);
}

}  // namespace

// A desktop that cannot watch the keyboard yet says so in checkBatchStart, from the batch, in its box.
void StepExecutor::listenForEscape(const BatchStart& start) noexcept {
    startedByClick_ = start.byClick;
    try {
        if (start.at)
            watch_.forgetEscapeBefore(*start.at);
        else
            watch_.escapePressedSinceLastAsked();
        listeningForEscape_ = true;
    } catch (const std::exception&) {
        listeningForEscape_ = false;
    }
}

void StepExecutor::checkBatchStart() {
    try {
        ready_.checkInputAndClipboard();
    } catch (const AutomationError& error) {
        // What the platform cannot do before the first event means the desktop cannot take input at
        // all; any other kind (a locked screen) has a box of its own, which says what to do about it.
        if (const auto* platform = std::get_if<Platform>(&error.failure()))
            throw AutomationError(NotReady{platform->failure}, error.what());
        throw;
    }
    guard_.beforeStart(std::exchange(startedByClick_, false));
    if (!std::exchange(listeningForEscape_, false)) watch_.escapePressedSinceLastAsked();
    possiblyUnsentPaste_.reset();
    paste_.reset();
}

void StepExecutor::attach(StepObserver* observer, const StopRequest* stop) {
    observer_ = observer;
    stop_ = stop;
    if (stop_) stop_->wakeOnRequest(&watch_);
    attachedAt_ = clock_.now();
}

void StepExecutor::detach() {
    if (stop_) stop_->wakeOnRequest(nullptr);
    observer_ = nullptr;
    stop_ = nullptr;
}

// A step followed by its pause is reported once the pause is over, as one.
void StepExecutor::run(Steps::const_iterator first, Steps::const_iterator last) {
    Duration planned{0};
    for (auto step = first; step != last; ++step) {
        if (reachesTheDesktop(*step)) checkStopRequest();
        runStep(*step);
        planned += plannedDuration(*step);
        const auto next = std::next(step);
        if (next != last && std::holds_alternative<Pause>(*next)) continue;
        reportDone(std::exchange(planned, Duration{0}));
    }
}

void StepExecutor::endContactTurn() { guard_.endContactTurn(); }

void StepExecutor::checkStopRequest() {
    if (std::optional<AutomationError> stop = stopAsked()) throw *std::move(stop);
}

// The stop a wait kept comes first, as it was heard first. Then the window's request: when the user both
// pressed the button and the button's click moved the focus, the box names what the user did, not what
// followed from it. A look that fails is what it heard, so that a wait keeps it as it keeps a stop.
std::optional<AutomationError> StepExecutor::stopAsked() {
    if (keptForNextLook_) return std::exchange(keptForNextLook_, std::nullopt);
    if (stop_) {
        if (const auto source = stop_->requested()) return AutomationError::userStop(*source);
    }
    try {
        if (watch_.escapePressedSinceLastAsked()) return AutomationError::userStop(StopSource::Escape);
    } catch (const AutomationError& failure) {
        return failure;
    }
    return std::nullopt;
}

// The stop heard while it slept toward the wait's deadline, or else one kept from before it that no
// look took.
std::optional<AutomationError> StepExecutor::waitListening(Duration d, bool holding) {
    std::optional<AutomationError> heard;
    timeline_.wait(d, [&](TimePoint deadline) { heard = sleepListening(deadline, holding); });
    if (!heard) heard = std::exchange(keptForNextLook_, std::nullopt);
    return heard;
}

// A wait with nothing held ends at the stop and keeps it for the next look: a pause ends the step that
// went out before it, so the operation still counts that step as done.
void StepExecutor::wait(Duration d) {
    if (std::optional<AutomationError> stop = waitListening(d, false)) keptForNextLook_ = std::move(stop);
}

// A wait inside a chord: a stop, or a polled check that fails, ends the chord at once, and its scope
// lets go of the keys.
void StepExecutor::waitHolding(Duration d) {
    if (std::optional<AutomationError> stop = waitListening(d, true)) throw *std::move(stop);
}

// Naps between looks; the last stretch, shorter than a look, is slept precisely to the deadline. Where
// the desktop's naps wake at the user's input and at the stop request, a look comes only after one of
// them, and never sooner after the one before than the look's interval: what nobody did needs no look.
// Only the window's stop request is heard sooner, within a held look, so that the box follows a click
// on the stop button at once even while the mouse is moving; and the last stretch, slept precisely to
// keep the pace, is then a held look's, so that a stop near a wait's end is not heard only after it.
std::optional<AutomationError> StepExecutor::sleepListening(TimePoint deadline, bool holding) {
    const Duration look = holding ? kHeldLook : kFreeLook;
    const NapAbilities naps = watch_.napAbilities();
    // What is slept precisely, deaf to the stop: where naps wake, no more than a held look.
    const Duration deaf = naps.wakeAtInput ? kHeldLook : look;
    TimePoint earliestLook = clock_.now();
    for (;;) {
        const TimePoint now = clock_.now();
        if (deadline - now <= deaf) {
            clock_.sleepUntil(deadline);
            return std::nullopt;
        }
        if (!naps.wakeAtInput) {
            clock_.napUntil(now + look);
        } else if (now < earliestLook) {
            // Input woke the last nap, as the hand on its way to the stop button does: the look's
            // interval is slept out in short naps, and the window's request, read without asking the
            // desktop, ends it at the next of them.
            clock_.napUntil(std::min(earliestLook, now + kHeldLook));
            if (stop_ && stop_->requested()) {
                if (std::optional<AutomationError> stop = stopAsked()) return stop;
            }
            continue;
        } else {
            // A nap that ends on time runs to the deadline itself; one woken in the last stretch leaves
            // the rest to the precise sleep.
            const TimePoint until = naps.endOnTime ? deadline : deadline - deaf;
            const NapEnd end = watch_.napUntilInput(until);
            earliestLook = clock_.now() + look;
            // A nap slept to its end: nothing woke it, so there is nothing to look at.
            if (end == NapEnd::RanToEnd) {
                if (naps.endOnTime) return std::nullopt;
                continue;
            }
        }
        if (std::optional<AutomationError> stop = stopAsked()) return stop;
        if (holding) guard_.whileHolding();
    }
}

void StepExecutor::runStep(const Step& step) {
    std::visit(Overloaded{
                   [&](const Wait& s) {
                       if (std::optional<AutomationError> stop = waitListening(s.duration, false))
                           throw *std::move(stop);
                   },
                   [&](const Pause& s) { wait(s.duration); },
                   [&](const GlideAndClick& s) { clickAt(s.to, s.over); },
                   [&](const Chord& s) { chord(s.keys, s.interval); },
                   [&](const PressKey& s) { chord({s.key}, Duration{0}); },
                   [&](const CheckFile& s) { checkFile(s.utf8Path); },
                   [&](const WriteClipboard& s) { writeClipboard(s.pasted); },
                   [&](const BeginClipboardWatch& s) { guard_.watchClipboard(s.pasted); },
                   [&](const EndClipboardWatch&) {
                       guard_.endClipboardWatch();
                       possiblyUnsentPaste_.reset();
                   },
                   [&](const LockFocus&) { guard_.lockFocusToActiveApplication(); },
                   [&](const AllowSearchPopUp&) { guard_.allowSearchPopUp(); },
                   [&](const LockToClientWindow&) { guard_.lockToClientWindow(); },
                   [&](const Paste& s) { paste(s); },
                   [&](const AwaitPasteRead& s) { awaitPasteRead(s.untilNextKey); },
               },
               step);
}

// Nothing is held during a glide, so the user's stop and the guard are read between its moves too.
// A straight line between two monitors can pass where no monitor is; each move there is aimed at the
// nearest pixel of a monitor, where the system would hold the pointer anyway, so every move is one
// the pointer can make.
void StepExecutor::glideTo(Point to, Duration over) {
    const Point from = monitors_.pointerPosition();
    const std::vector<Rect> monitors = monitors_.monitors();
    const auto moves = std::max<long long>(1, over.count() / kPointerStep.count());
    const Duration moveWait{over.count() / moves};
    for (long long i = 1; i < moves; ++i) {
        input_.movePointer(
            nearestPointOnMonitors(between(from, to, static_cast<double>(i) / static_cast<double>(moves)), monitors));
        wait(moveWait);
        checkStopRequest();
        guard_.beforePointer();
    }
    // The last move lands exactly on the point, whatever the rounding of the moves before it.
    input_.movePointer(to);
    wait(over - moveWait * (moves - 1));
}

void StepExecutor::clickAt(Point to, Duration over) {
    guard_.beforeClickAt(to);
    guard_.beforePointer();
    glideTo(to, over);
    checkStopRequest();
    guard_.beforePointer();
    {
        HeldInput::Scope scope(held_);
        held_.pressButton();
        held_.releaseButton();
    }
}

// The stop and the guard are read before every press and all through the intervals: a stop that comes
// between the Ctrl and the V of a paste keeps the V from going out, and the scope lets go of the Ctrl
// at once, not when the V was due. Once the acting key (the last) is down the chord has done its work;
// a stop during its releases lets go of the rest at once.
void StepExecutor::chord(const std::vector<Key>& keys, Duration interval, PasteInFlight* paste) {
    {
        HeldInput::Scope scope(held_);
        bool first = true;
        auto gap = [&] {
            if (!first) waitHolding(interval);
            first = false;
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            gap();
            // Before the first press the step's own look at the user's stop has just been made.
            if (i > 0) checkStopRequest();
            guard_.beforeKeys();
            const bool acting = i + 1 == keys.size();
            // From the acting key on: a press that failed may still have reached the client and pasted.
            if (acting && guard_.clipboardWatched()) possiblyUnsentPaste_ = guard_.clipboardWatched();
            if (acting && paste) paste->keyDown = clock_.now();
            held_.press(keys[i]);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            gap();
            held_.release(*it);
            if (it == keys.rbegin() && paste) paste->keyUp = clock_.now();
        }
    }
}

void StepExecutor::paste(const Paste& step) {
    paste_ = PasteInFlight{step.pasted, std::nullopt, std::nullopt};
    chord({Key::Control, Key::V}, step.interval, &*paste_);
}

// A prompt client read the text within milliseconds of the V going down, before it was let go: nothing
// moves, and the next key goes out at its planned time. A later read holds the next key until the gap
// after the V has passed since the read, and the timeline goes on from there, so every later gap is as
// long for the client as on a prompt one. Where the read cannot be seen, the batch keeps its pace.
void StepExecutor::awaitPasteRead(Duration untilNextKey) {
    if (!paste_ || !paste_->keyDown || !paste_->keyUp)
        throw std::logic_error("a wait for the client's read of a paste that did not go out");
    const PasteInFlight paste = *std::exchange(paste_, std::nullopt);
    const std::optional<TimePoint> read = clientReadOf(paste);
    if (!read || *read <= *paste.keyUp) return;
    timeline_.restartFrom(*read);
    // The client has read the paste by now: a stop heard in this wait is the plain stop before the key
    // that acts on it, thrown at that key's own look.
    wait(untilNextKey);
}

// The moment the client read the paste; nothing where that read cannot be seen (the platform hid it
// behind an earlier one, or another program serves the clipboard now). Only a read after the V went down
// can be the client's own: a clipboard manager reads the text as soon as it is on offer, long before the
// client gets to the Ctrl+V. While it waits it reads the user's stop, and acts on it at once.
std::optional<TimePoint> StepExecutor::clientReadOf(const PasteInFlight& paste) {
    const TimePoint keyDown = *paste.keyDown;
    TimePoint nextReport = clock_.now();
    for (;;) {
        const ClipboardReads reads = clipboard_.clipboardReads();
        if (reads.last && *reads.last >= keyDown) return reads.last;
        if (reads.last && !reads.laterReadsSeen) return std::nullopt;
        // A clipboard manager that took the clipboard over serves the same text itself (the guard
        // checked that before the last key): the client's read goes to it, out of sight.
        if (!clipboard_.clipboardStillOurs()) return std::nullopt;
        const TimePoint now = clock_.now();
        if (now - keyDown >= kPasteReadLimit) throw AutomationError::pasteNotRead(paste.pasted);
        if (now >= nextReport) {
            reportWaiting();
            nextReport = now + kPasteWaitReport;
        }
        clock_.sleepUntil(std::min(now + kPasteReadPoll, keyDown + kPasteReadLimit));
        checkStopAwaitingRead(paste.pasted);
    }
}

// The key that acts on the paste has not gone out: the stop says so, for the box to tell the user.
void StepExecutor::checkStopAwaitingRead(const Pasted& pasted) {
    try {
        checkStopRequest();
    } catch (const AutomationError& stop) {
        throw stop.heardAwaitingRead(pasted);
    }
}

void StepExecutor::checkFile(const std::string& utf8Path) {
    if (const std::optional<FileProblem> problem = problemWithFile(utf8Path))
        throw AutomationError::fileUnavailable(utf8Path, *problem);
}

void StepExecutor::writeClipboard(const Pasted& pasted) {
    if (pasted.isFile())
        clipboard_.setClipboardFile(pasted.utf8());
    else
        clipboard_.setClipboardText(pasted.utf8());
}

void StepExecutor::reportDone(Duration planned) {
    if (observer_) observer_->stepDone(planned, std::chrono::duration_cast<Duration>(clock_.now() - attachedAt_));
}

void StepExecutor::reportWaiting() {
    if (observer_) observer_->waitingForPasteRead(std::chrono::duration_cast<Duration>(clock_.now() - attachedAt_));
}

}  // namespace pakto
