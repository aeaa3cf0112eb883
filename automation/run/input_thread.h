#pragma once
// Makes a thread ready to synthesize input before its first batch, so that the first step of a batch
// costs what every later one does. What a thread needs is the platform's: each platform backend
// defines it (x11_input_thread.cpp, windows_input_thread.cpp); CMake links the one of the backend the
// tool drives.

namespace pakto {

// Called once by a thread that will press keys, before it presses any; it changes nothing on the
// desktop.
void prepareThreadForInput();

}  // namespace pakto
