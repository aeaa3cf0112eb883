#pragma once
// Where the stand-in opens: the left half of the primary screen, its top-left corner at the screen's
// corner, so that the point (16,16) the tool clicks to bring the client forward lies inside
// it, and the right half stays free for the tool's own window.

class QWidget;

namespace pakto::standin {

// Call before showing the window.
void placeOnLeftHalf(QWidget& window);

}  // namespace pakto::standin
