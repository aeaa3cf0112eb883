#pragma once
// Remembers what the tool holds down, so that a failure halfway through a chord or a click releases
// every key and the button it pressed, in reverse order, before the error travels on. A user whose
// batch failed must never be left with Ctrl stuck down.

#include <vector>

#include "desktop.h"

namespace pakto {

class HeldInputs {
public:
    explicit HeldInputs(Desktop& desktop) : desktop_(desktop) {}
    HeldInputs(const HeldInputs&) = delete;
    HeldInputs& operator=(const HeldInputs&) = delete;
    ~HeldInputs() { releaseAll(); }

    void pressKey(Key key);
    void releaseKey(Key key);
    void pressLeftButton();
    void releaseLeftButton();

private:
    struct Held {
        bool isButton;
        Key key;
    };
    void releaseAll() noexcept;

    Desktop& desktop_;
    std::vector<Held> held_;
};

}  // namespace pakto
