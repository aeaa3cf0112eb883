#include "myfuction.h"

#include <utility>

namespace myfuction {

namespace {

using namespace std::chrono_literals;
using pakto::Key;

constexpr pakto::Duration kOpeningWait = 150ms;
constexpr pakto::Duration kPointerMove = 500ms;
constexpr pakto::Duration kChordInterval = 100ms;
constexpr pakto::Duration kGlobalPause = 100ms;
// Ctrl+A goes out this far into the opening wait of `input`; the pause after it makes up the rest of
// that wait, so the clipboard write and the Ctrl+V keep their time.
constexpr pakto::Duration kSelectAllAt = kOpeningWait - kGlobalPause;
// The client's main window is snapped to the left half of the screen; this point lies inside it.
constexpr pakto::Point kClientPoint{16, 16};

// Every operation opens with the same wait.
pakto::Steps opening(pakto::Steps rest) {
    rest.insert(rest.begin(), pakto::Wait{kOpeningWait});
    return rest;
}

// Every glide, chord and key is followed by the same pause.
pakto::Steps paused(pakto::Step step) { return {std::move(step), pakto::Pause{kGlobalPause}}; }

// Ctrl+A first selects the whole field, so that the paste replaces what the field holds (a draft the
// client kept for this chat, a paste that a stop left unsent) instead of being inserted beside it. A
// file is looked at once more as late as can be, right before it goes onto the clipboard: what was
// checked at Send may have been moved or deleted in the minutes the batch has run since.
pakto::Steps pasteSteps(const pakto::Pasted& pasted) {
    pakto::Steps s{pakto::Wait{kSelectAllAt}};
    s += paused(pakto::Chord{{Key::Control, Key::A}, pakto::Duration{0}});
    if (pasted.isFile()) s.push_back(pakto::CheckFile{pasted.utf8()});
    s += {pakto::WriteClipboard{pasted}, pakto::BeginClipboardWatch{pasted}};
    const pakto::Paste paste{pasted, kChordInterval};
    s += paused(paste);
    // The next key, whichever it is, keeps its gap after the V counted from the client's read.
    s.push_back(pakto::AwaitPasteRead{paste.afterKeyUp() + kGlobalPause});
    return s;
}

// A file is sent as a text is: the client's send shortcut acts on whatever its input holds.
pakto::Steps sendSteps(const pakto::Pasted& pasted) {
    pakto::Steps s = opening(pasteSteps(pasted));
    s += paused(pakto::Chord{{Key::Control, Key::Enter}, pakto::Duration{0}});
    s.push_back(pakto::EndClipboardWatch{});
    return s;
}

}  // namespace

ContactTurn::ContactTurn(pakto::AutomationContext& context) : context_(context) {}

ContactTurn::~ContactTurn() { context_.executor().endContactTurn(); }

BatchScope::BatchScope(pakto::AutomationContext& context, pakto::StepObserver* observer, const pakto::StopRequest* stop)
    : context_(context) {
    context_.executor().attach(observer, stop);
}

BatchScope::~BatchScope() { context_.executor().detach(); }

void listen_for_escape(pakto::AutomationContext& context, const pakto::BatchStart& start) {
    context.executor().listenForEscape(start);
}

// The window at the client's point is read last, once the corner check let the batch start.
void check_ready(pakto::AutomationContext& context) {
    context.executor().checkBatchStart();
    context.guard().expectClientAt(kClientPoint);
}

const pakto::WindowDescription& client_window(pakto::AutomationContext& context) { return context.guard().client(); }

namespace steps {

pakto::Steps input(const std::string& text) { return pasteSteps(text); }

pakto::Steps click(int x, int y) { return opening(paused(pakto::GlideAndClick{{x, y}, kPointerMove})); }

// Whatever window the click brought forward is the one every key of this contact must reach.
pakto::Steps return_wechat_window() {
    pakto::Steps s = opening(click(kClientPoint.x, kClientPoint.y));
    s.push_back(pakto::LockFocus{});
    return s;
}

pakto::Steps wechat_search(const std::string& text) {
    pakto::Steps s = opening(paused(pakto::Chord{{Key::Control, Key::F}, kChordInterval}));
    s.push_back(pakto::AllowSearchPopUp{});
    s += input(text);
    s += paused(pakto::PressKey{Key::Enter});
    s.push_back(pakto::EndClipboardWatch{});
    s.push_back(pakto::LockToClientWindow{});
    return s;
}

pakto::Steps wechat_send(const std::string& text) { return sendSteps(text); }

pakto::Steps wechat_send_file(const std::string& utf8Path) { return sendSteps(pakto::Pasted::file(utf8Path)); }

Turn contact_turn(const std::string& contact, const std::vector<pakto::Pasted>& messages) {
    Turn turn{return_wechat_window(), {}};
    turn.steps += wechat_search(contact);
    for (const pakto::Pasted& message : messages) {
        turn.steps += sendSteps(message);
        turn.sendEnds.push_back(turn.steps.size());
    }
    return turn;
}

}  // namespace steps

using pakto::AutomationContext;

void input(AutomationContext& context, const std::string& text) { context.executor().run(steps::input(text)); }
void click(AutomationContext& context, int x, int y) { context.executor().run(steps::click(x, y)); }
void return_wechat_window(AutomationContext& context) { context.executor().run(steps::return_wechat_window()); }
void wechat_search(AutomationContext& context, const std::string& text) {
    context.executor().run(steps::wechat_search(text));
}
void wechat_send(AutomationContext& context, const std::string& text) {
    context.executor().run(steps::wechat_send(text));
}
void wechat_send_file(AutomationContext& context, const std::string& utf8Path) {
    context.executor().run(steps::wechat_send_file(utf8Path));
}

void contact_turn(AutomationContext& context, const Turn& turn, const std::function<void()>& textSent) {
    const ContactTurn scope(context);
    pakto::StepExecutor& executor = context.executor();
    auto from = turn.steps.begin();
    for (const std::size_t end : turn.sendEnds) {
        const auto to = turn.steps.begin() + static_cast<std::ptrdiff_t>(end);
        executor.run(from, to);
        textSent();
        from = to;
    }
    executor.run(from, turn.steps.end());
}

std::optional<pakto::Pasted> paste_left_unsent(AutomationContext& context) {
    return context.executor().possiblyUnsentPaste();
}

}  // namespace myfuction
