#include "myfuction.h"

#include <stdexcept>

namespace myfuction {

namespace {

using namespace std::chrono_literals;
using pakto::Key;

constexpr pakto::Duration kOpeningWait = 150ms;
constexpr pakto::Duration kPointerMove = 500ms;
constexpr pakto::Duration kChordInterval = 100ms;
constexpr pakto::Duration kGlobalPause = 100ms;
// The client's main window is snapped to the left half of the screen; this point lies inside it.
constexpr pakto::Point kClientPoint{16, 16};

pakto::AutomationContext* bound = nullptr;

pakto::AutomationContext& context() {
    if (!bound) throw std::logic_error("myfuction is not bound to an automation context");
    return *bound;
}

void run(const pakto::Steps& steps) { context().executor().run(steps); }

// Every operation opens with the same wait.
pakto::Steps opening(pakto::Steps rest) {
    rest.insert(rest.begin(), pakto::Wait{kOpeningWait});
    return rest;
}

}  // namespace

Binding::Binding(pakto::AutomationContext& context) : previous_(bound) {
    context.executor().setPause(kGlobalPause);
    bound = &context;
}

Binding::~Binding() { bound = previous_; }

ContactTurn::ContactTurn() : context_(context()) {}

ContactTurn::~ContactTurn() { context_.executor().endContactTurn(); }

BatchScope::BatchScope(pakto::StepObserver* observer, const pakto::StopRequest* stop) : context_(context()) {
    context_.executor().attach(observer, stop);
}

BatchScope::~BatchScope() { context_.executor().detach(); }

// The window at the client's point is read last, once the corner check let the batch start.
void check_ready() {
    context().executor().checkReady();
    context().guard().expectClientAt(kClientPoint);
}

const pakto::WindowDescription& client_window() { return context().guard().client(); }

namespace steps {

pakto::Steps input(const std::string& text) {
    return opening({pakto::WriteClipboard{text}, pakto::BeginClipboardWatch{text},
                    pakto::Chord{{Key::Control, Key::V}, kChordInterval}});
}

pakto::Steps click(int x, int y) { return opening({pakto::GlideAndClick{{x, y}, kPointerMove}}); }

// Whatever window the click brought forward is the one every key of this contact must reach.
pakto::Steps return_wechat_window() {
    pakto::Steps s = opening(click(kClientPoint.x, kClientPoint.y));
    s.push_back(pakto::LockFocus{});
    return s;
}

pakto::Steps wechat_search(const std::string& text) {
    pakto::Steps s = opening({pakto::Chord{{Key::Control, Key::F}, kChordInterval}});
    s += input(text);
    s += {pakto::PressKey{Key::Enter}, pakto::EndClipboardWatch{}};
    return s;
}

pakto::Steps wechat_send(const std::string& text) {
    pakto::Steps s = opening(input(text));
    s += {pakto::Chord{{Key::Control, Key::Enter}, pakto::Duration{0}}, pakto::EndClipboardWatch{}};
    return s;
}

}  // namespace steps

void input(const std::string& text) { run(steps::input(text)); }
void click(int x, int y) { run(steps::click(x, y)); }
void return_wechat_window() { run(steps::return_wechat_window()); }
void wechat_search(const std::string& text) { run(steps::wechat_search(text)); }
void wechat_send(const std::string& text) { run(steps::wechat_send(text)); }

bool paste_left_unsent() { return context().executor().pasteMayBePending(); }

pakto::Duration planned_duration(const pakto::Steps& steps) { return context().executor().plannedDuration(steps); }

}  // namespace myfuction
