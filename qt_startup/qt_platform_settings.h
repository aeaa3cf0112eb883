#pragma once
// Settings of Qt's platform layer that the tool makes before its application object exists.

namespace pakto {

// The window draws nothing with OpenGL; without this, Qt's X11 platform loads a software GL driver at
// start-up that more than doubles the tool's memory. A value the user set is kept.
void avoidUnusedOpenGl();

// On Windows, sizes in device-independent pixels: the programs are per-monitor DPI aware (their
// manifest says so), so without this Qt would lay the window out in physical pixels, and at 200 %
// it would open at half its size with text at double size. Qt scales by the monitor's own factor,
// 1.25 and 1.5 included, and again when the window moves to a monitor of another scale. Elsewhere
// it changes nothing.
void scaleToTheMonitorOnWindows();

}  // namespace pakto
