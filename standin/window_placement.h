#pragma once
// Where the stand-in opens: the left half of the primary screen, its frame's top-left corner at the
// screen's corner, so that the point (16,16) the tool clicks to bring the client forward lies inside
// it, and the right half stays free for the tool's own window.

class QWidget;

namespace pakto::standin {

// Call before showing the window and again once it is shown, when a window manager has told the
// size of its frame.
void placeOnLeftHalf(QWidget& window);

}  // namespace pakto::standin
