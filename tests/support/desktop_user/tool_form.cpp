/*
 * Turns each form step into xdotool key presses, with focus() as the single place that moves the
 * tracked focus; focused_ is never read back from the window, so it has to match the real focus.
 */
#include "tool_form.h"

namespace pakto::test {

void ToolForm::focusWindow() const { xdotool({"windowfocus", "--sync", std::to_string(window_)}); }

void ToolForm::focus(FormWidget widget) {
    const int count = static_cast<int>(FormWidget::SendButton) + 1;
    // Adding count keeps the remainder from going negative. SendButton (6) to ContactEditor (0)
    // gives (0 - 6 + 7) % 7 = 1, one Tab past the end; ContactEditor to NameBox (5) gives 5
    // forward against 2 back, so Shift+Tab twice.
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

std::string ToolForm::copyFrom(FormWidget editor) {
    focus(editor);
    xdotool({"key", "ctrl+a", "ctrl+c"});
    return clipboardText();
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
