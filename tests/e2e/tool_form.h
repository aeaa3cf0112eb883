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
// screenshot of it.
struct FormPoint {
    int x, y;
};
constexpr FormPoint kContactEditor{258, 120};
constexpr FormPoint kMessageEditor{258, 345};
constexpr FormPoint kToolSnappedRightBox{100, 544};
constexpr FormPoint kClientSnappedLeftBox{100, 575};
constexpr FormPoint kSendHotkeyBox{100, 606};
constexpr FormPoint kNameBox{100, 637};
constexpr FormPoint kSendButton{258, 693};
inline const std::vector<FormPoint> kAllFourBoxes{kToolSnappedRightBox, kClientSnappedLeftBox, kSendHotkeyBox,
                                                  kNameBox};

// Every gap between two replies of a batch is the one the choreography fixes, within `slackMs`.
void expectChoreographyGaps(const std::vector<Reply>& replies, int slackMs);

// The tool's window as a user's hands reach it, at `origin` on the screen.
class ToolForm {
public:
    explicit ToolForm(WindowGeometry origin) : origin_(origin) {}
    void click(FormPoint p) const;
    // Pastes the text into the editor through the clipboard, as a user copies it in.
    void pasteInto(FormPoint editor, const std::string& text) const;
    // Both editors filled, the boxes ticked and 「发送信息」 clicked.
    void send(const std::string& contacts, const std::string& messages, const std::vector<FormPoint>& boxes) const;

private:
    WindowGeometry origin_;
};

}  // namespace pakto::test
