#pragma once
// A wait of the window's thread for another thread of the tool's that may meanwhile send to the
// window's thread. On Windows a thread that calls SendMessage on a window of another thread, or any call
// that does so for it (GetWindowTextW on the tool's own window, EmptyClipboard while a window of the
// tool's owns the clipboard, GetClipboardData of a format that window renders late), waits until that
// window's thread has answered; a window's thread that waits for it in turn without answering is a
// deadlock. This wait answers every message sent to the thread's windows meanwhile, and nothing else:
// no posted message, no input, no timer runs in it. Elsewhere it simply waits. No Qt in it.

#include <chrono>

namespace pakto {

// Waits up to `limit`, answering meanwhile the messages other threads send to this thread's windows;
// returns sooner once one was answered.
void waitAnsweringSentMessages(std::chrono::milliseconds limit);

}  // namespace pakto
