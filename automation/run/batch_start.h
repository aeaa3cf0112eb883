#pragma once
// The user's click or key that started a batch, as the window saw it: the user's stops count from it,
// however late the window's thread and the batch's own came to it.

#include <optional>

#include "input_time.h"

namespace pakto {

struct BatchStart {
    // Its time on the platform's input clock; none where it is not known, and then the stops count
    // from the moment the batch is told of its start.
    std::optional<InputTime> at;
    // It was a click on the tool's own button, so the pointer lay on that button then, in no corner of
    // the desktop: a pointer in a corner at the batch's first look went there after the click, the
    // user's stop. Else it may have lain there since before the key.
    bool byClick = false;
};

}  // namespace pakto
