#pragma once
// Settings of Qt's platform layer that the tool makes before its application object exists.

namespace pakto {

// The window draws nothing with OpenGL; without this, Qt's X11 platform loads a software GL driver at
// start-up that more than doubles the tool's memory. A value the user set is kept.
void avoidUnusedOpenGl();

}  // namespace pakto
