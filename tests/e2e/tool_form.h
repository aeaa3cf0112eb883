#pragma once
// What the tests that work the real tool from outside share: where the form's widgets lie in its
// window, the pause between the stand-in's replies that the choreography makes, and a user's steps
// on the form (fill both editors by pasting, tick boxes, click 「发送信息」).

#include <string>
#include <vector>

#include "transcript_reader.h"
#include "x_tools.h"

namespace pakto::test {

// Where the form's widgets lie inside the tool's window (516x742 as the form sets it), read off a
// screenshot of it. The fonts differ between platforms, and with them the layout.
struct FormPoint {
    int x, y;
};
struct FormLayout {
    FormPoint contactEditor, messageEditor;
    FormPoint toolSnappedRightBox, clientSnappedLeftBox, sendHotkeyBox, nameBox;
    FormPoint sendButton;
    std::vector<FormPoint> allFourBoxes() const {
        return {toolSnappedRightBox, clientSnappedLeftBox, sendHotkeyBox, nameBox};
    }
};
// The Linux build on Xvfb with its CJK font.
inline const FormLayout kFormOnX11{{258, 120}, {258, 345}, {100, 544}, {100, 575}, {100, 606}, {100, 637}, {258, 693}};
// pakto.exe under Wine, with the fonts Wine finds.
inline const FormLayout kFormUnderWine{{258, 115}, {258, 314}, {100, 505}, {100, 536}, {100, 572}, {100, 608}, {258, 664}};

// Every gap between two replies of a batch is the one the choreography fixes, within `slackMs`.
void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs);

// The tool's window as a user's hands reach it, at `origin` on the screen.
class ToolForm {
public:
    ToolForm(WindowGeometry origin, const FormLayout& layout) : origin_(origin), layout_(layout) {}
    void click(FormPoint p) const;
    // Pastes the text into the editor through the clipboard, as a user copies it in.
    void pasteInto(FormPoint editor, const std::string& text) const;
    // Both editors filled (an empty text is left out), the boxes ticked and 「发送信息」 clicked.
    void send(const std::string& contacts, const std::string& messages, const std::vector<FormPoint>& boxes) const;
    // What the editor holds, copied out through the clipboard as a user selects all and copies.
    std::string copyFrom(FormPoint editor) const;
    const FormLayout& layout() const { return layout_; }

private:
    WindowGeometry origin_;
    FormLayout layout_;
};

}  // namespace pakto::test
