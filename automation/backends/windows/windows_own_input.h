#pragma once
// The tool's own injected event while it passes the low-level hooks. SendInput returns only once every
// low-level hook has seen the event, so the one event of the tool's own in flight is the one its hooks
// are shown during that call; an event of anyone else's (a keyboard's, a pointer's, another program's
// SendInput of another key) does not match it. The hooks let it pass without waking the batch's nap:
// the guard's checks were made right before it, and nothing the user does in the meantime goes
// unseen, for it wakes the nap itself.

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace pakto {

class OwnInput {
public:
    // Around each SendInput of the tool's own; from one thread at a time, the batch's.
    void sending(const INPUT& input) noexcept { inFlight_.store(signatureOf(input)); }
    void sent() noexcept { inFlight_.store(kNone); }

    // From the hooks' thread: whether the event is the tool's own one in flight.
    bool isOwnKey(WPARAM message, const KBDLLHOOKSTRUCT& key) const noexcept;
    bool isOwnPointerEvent(WPARAM message, const MSLLHOOKSTRUCT& event) const noexcept;

private:
    static constexpr std::uint64_t kNone = 0;
    static std::uint64_t signatureOf(const INPUT& input) noexcept;

    std::atomic<std::uint64_t> inFlight_{kNone};
};

// The process's one, shared by its SendInput calls and its hooks.
OwnInput& ownInput();

}  // namespace pakto
