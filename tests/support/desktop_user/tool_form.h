#pragma once
// A keyboard user's steps on the tool's form, for the tests and the benchmark that work the real tool from outside
// (fill both editors by pasting, tick boxes, press 「发送信息」). The form is reached through its focus chain, Tab and
// Shift+Tab in reading order (window/Pakto.ui's tab stops), so nothing depends on where the fonts of a machine put the
// widgets.

#include <string>
#include <vector>

#include "x_tools.h"

namespace pakto::test {

// The form's widgets in the order of its focus chain.
enum class FormWidget {
    ContactEditor,
    MessageEditor,
    AddFileButton,
    ToolSnappedRightBox,
    ClientSnappedLeftBox,
    SendHotkeyBox,
    NameBox,
    SeveralLinesBox,
    SendButton,
};
inline const std::vector<FormWidget> kAllFourBoxes{FormWidget::ToolSnappedRightBox, FormWidget::ClientSnappedLeftBox,
                                                   FormWidget::SendHotkeyBox, FormWidget::NameBox};
// All four and the fifth: a message may have several lines, a blank line between two messages.
inline const std::vector<FormWidget> kAllFiveBoxes{FormWidget::ToolSnappedRightBox, FormWidget::ClientSnappedLeftBox,
                                                   FormWidget::SendHotkeyBox, FormWidget::NameBox,
                                                   FormWidget::SeveralLinesBox};
// The three settings confirmed, no name before the messages.
inline const std::vector<FormWidget> kSettingsBoxes{FormWidget::ToolSnappedRightBox, FormWidget::ClientSnappedLeftBox,
                                                    FormWidget::SendHotkeyBox};

// The tool's window as a user's hands reach it from the keyboard. It starts from a window just
// shown, whose focus is in the contact editor, and keeps track of the focus from there: every key
// that moves it goes through this object.
class ToolForm {
public:
    explicit ToolForm(unsigned long window) : window_(window) {}
    // Gives the window the keyboard focus, as a user's click on its title bar does.
    void focusWindow() const;
    // Tab or Shift+Tab, whichever reaches the widget in fewer presses.
    void focus(FormWidget widget);
    // Pastes the text into the editor through the clipboard, as a user copies it in.
    void pasteInto(FormWidget editor, const std::string& text);
    // Space on a box toggles it; on the button it presses it.
    void press(FormWidget widget);
    // Both editors filled (an empty text is left out), the boxes ticked and 「发送信息」 pressed.
    void send(const std::string& contacts, const std::string& messages, const std::vector<FormWidget>& boxes);
    // What the editor holds, copied out through the clipboard as a user selects all and copies.
    std::string copyFrom(FormWidget editor);

private:
    unsigned long window_;
    FormWidget focused_ = FormWidget::ContactEditor;
};

}  // namespace pakto::test
