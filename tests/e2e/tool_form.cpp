#include "tool_form.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace pakto::test {

namespace {

// The time from one reply of the stand-in to the next, as the choreography makes it. Every input
// call is followed by the 0.1 s pause; each operation opens with a 0.15 s wait; the keys of Ctrl+F
// and Ctrl+V are 0.1 s apart, those of Ctrl+Enter not at all. A reply comes with the key-down (or
// button-down) that triggers it:
//   focus        -> search-focus  0.35  pause after the click, search's wait, Ctrl down, 0.1, F down
//   search-focus -> paste         0.55  0.1 F up, 0.1 Ctrl up, pause, input's 0.15, Ctrl, 0.1, V down
//   paste        -> open          0.30  0.1 V up, 0.1 Ctrl up, pause, Enter down
//   open         -> paste         0.50  pause after Enter, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   paste        -> send          0.30  0.1 V up, 0.1 Ctrl up, pause, Ctrl and Enter down together
//   send         -> paste         0.50  pause, send's 0.15, input's 0.15, Ctrl, 0.1, V down
//   send         -> focus         0.90  pause, the contact's 0.15, click's 0.15, the 0.5 s pointer move
// A dropped or doubled wait moves a gap by 0.1 s at least, well beyond the slack, which only covers
// the stand-in's own reaction time on a busy machine.
const std::map<std::pair<std::string, std::string>, int>& choreographyGapsMs() {
    static const std::map<std::pair<std::string, std::string>, int> gaps{
        {{"focus", "search-focus"}, 350}, {{"search-focus", "paste"}, 550}, {{"paste", "open"}, 300},
        {{"open", "paste"}, 500},         {{"paste", "send"}, 300},         {{"send", "paste"}, 500},
        {{"send", "focus"}, 900},
    };
    return gaps;
}

}  // namespace

void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs) {
    for (std::size_t i = 1; i < replies.size(); ++i) {
        const auto found = choreographyGapsMs().find({replies[i - 1].kind, replies[i].kind});
        ASSERT_NE(found, choreographyGapsMs().end()) << "no gap known between replies " << i - 1 << " and " << i;
        const double gap = replies[i].ms - replies[i - 1].ms;
        EXPECT_NEAR(gap, found->second, slackMs) << describe(replies[i - 1]) << " -> " << describe(replies[i]);
    }
}

void ToolForm::focusWindow() const { xdotool({"windowfocus", "--sync", std::to_string(window_)}); }

void ToolForm::focus(FormWidget widget) {
    const int count = static_cast<int>(FormWidget::SendButton) + 1;
    const int forward = (static_cast<int>(widget) - static_cast<int>(focused_) + count) % count;
    const bool goForward = forward <= count - forward;
    std::vector<std::string> keys{"key"};
    keys.insert(keys.end(), goForward ? forward : count - forward, goForward ? "Tab" : "shift+Tab");
    if (keys.size() > 1) xdotool(keys);
    focused_ = widget;
}

void ToolForm::pasteInto(FormWidget editor, const std::string& text) {
    ClipboardOffer offer(text);
    focus(editor);
    xdotool({"key", "ctrl+v"});
    offer.waitUntilTaken();
}

void ToolForm::press(FormWidget widget) {
    focus(widget);
    xdotool({"key", "space"});
}

void ToolForm::send(const std::string& contacts, const std::string& messages, const std::vector<FormWidget>& boxes) {
    focusWindow();
    if (!contacts.empty()) pasteInto(FormWidget::ContactEditor, contacts);
    if (!messages.empty()) pasteInto(FormWidget::MessageEditor, messages);
    for (FormWidget box : boxes) press(box);
    press(FormWidget::SendButton);
}

}  // namespace pakto::test
