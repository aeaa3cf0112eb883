#pragma once
// A process that does not declare DPI awareness sees a scaled, virtual screen on a high-DPI monitor:
// (16,16) would then land on another physical pixel, and screen sizes and pointer positions would
// not match what the user sees. Declared once per process, before the first coordinate is used.

namespace pakto {

void declarePerMonitorDpiAwareness();

}  // namespace pakto
