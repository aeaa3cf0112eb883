#include "crash_release.h"

#ifdef _WIN32
#include <windows.h>

#include <atomic>
#endif

namespace pakto {

#ifdef _WIN32

namespace {

std::atomic<HeldInput*> heldAtCrash{nullptr};
LPTOP_LEVEL_EXCEPTION_FILTER filterBefore = nullptr;

// Runs on the thread that crashed, most likely the batch's own, which is the one that uses `held`.
LONG WINAPI releaseHeldInput(EXCEPTION_POINTERS* exception) {
    if (HeldInput* held = heldAtCrash.exchange(nullptr)) held->releaseAll();
    return filterBefore ? filterBefore(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void releaseHeldInputOnCrash(HeldInput& held) {
    heldAtCrash.store(&held);
    filterBefore = SetUnhandledExceptionFilter(releaseHeldInput);
}

#else

void releaseHeldInputOnCrash(HeldInput&) {}

#endif

}  // namespace pakto
