#include "myfuction.h"

#include <stdexcept>

#include "automation_error.h"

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

pakto::InputSynthesis& layer() { return context().input(); }

void openingWait() { context().timeline().wait(kOpeningWait); }

}  // namespace

Binding::Binding(pakto::AutomationContext& context) : previous_(bound) {
    context.input().setPause(kGlobalPause);
    bound = &context;
}

Binding::~Binding() { bound = previous_; }

ContactTurn::ContactTurn() : context_(context()) {}

ContactTurn::~ContactTurn() { context_.guard().endContactTurn(); }

void check_ready() {
    try {
        context().desktop().checkReady();
    } catch (const pakto::AutomationError& error) {
        throw pakto::AutomationError(pakto::FailureKind::NotReady, error.what());
    }
    context().guard().beforeStart();
}

void input(const std::string& text) {
    openingWait();
    context().desktop().setClipboardText(text);
    context().guard().watchClipboard(text);
    layer().hotkey({Key::Control, Key::V}, kChordInterval);
}

void click(int x, int y) {
    openingWait();
    layer().clickAt({x, y}, kPointerMove);
}

void return_wechat_window() {
    openingWait();
    click(kClientPoint.x, kClientPoint.y);
    // Whatever window the click brought forward is the one every key of this contact must reach.
    context().guard().lockFocusToActiveApplication();
}

void wechat_search(const std::string& text) {
    openingWait();
    layer().hotkey({Key::Control, Key::F}, kChordInterval);
    input(text);
    layer().press(Key::Enter);
    context().guard().endClipboardWatch();
}

void wechat_send(const std::string& text) {
    openingWait();
    input(text);
    layer().hotkey({Key::Control, Key::Enter}, pakto::Duration{0});
    context().guard().endClipboardWatch();
}

}  // namespace myfuction
