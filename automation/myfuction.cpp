#include "myfuction.h"

#include <memory>
#include <stdexcept>

#include "input_synthesis.h"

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

std::unique_ptr<pakto::InputSynthesis> synthesis;

pakto::InputSynthesis& layer() {
    if (!synthesis) throw std::logic_error("myfuction::setup was not called");
    return *synthesis;
}

void openingWait() { layer().desktop().wait(kOpeningWait); }

}  // namespace

void setup(pakto::Desktop& desktop) {
    synthesis = std::make_unique<pakto::InputSynthesis>(desktop);
    synthesis->setPause(kGlobalPause);
}

void check_ready() { layer().desktop().checkReady(); }

void input(const std::string& text) {
    openingWait();
    layer().desktop().setClipboardText(text);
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
    layer().lockFocusToActiveApplication();
}

void wechat_search(const std::string& text) {
    openingWait();
    layer().hotkey({Key::Control, Key::F}, kChordInterval);
    input(text);
    layer().press(Key::Enter);
}

void wechat_send(const std::string& text) {
    openingWait();
    input(text);
    layer().hotkey({Key::Control, Key::Enter}, pakto::Duration{0});
}

}  // namespace myfuction
