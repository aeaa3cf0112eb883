/*
 * Works as a first-in, first-out queue: a mismatch removes nothing, so foreign events may fall
 * between two echoes.
 */
#include "x11_input_echoes.h"

namespace pakto {

void X11InputEchoes::sent(RawInput event) {
    if (expected_.size() == kMostAwaited) expected_.pop_front();
    expected_.push_back(event);
}

bool X11InputEchoes::isEcho(RawInput event) {
    if (expected_.empty() || !(expected_.front() == event)) return false;
    expected_.pop_front();
    return true;
}

}  // namespace pakto
