#include "crash_release.h"

#include <atomic>
#include <cstdlib>
#include <exception>

#include "last_release.h"

namespace pakto {

namespace {

std::atomic<HeldCodes*> heldAtEnd{nullptr};
std::terminate_handler terminateBefore = nullptr;

// An exception nothing catches, on any thread, or a call of std::terminate: the MinGW build reaches no
// unhandled-exception filter for these, so the release is made here, before the process aborts.
[[noreturn]] void releaseAndTerminate() {
    releaseHeldCodesNow();
    if (terminateBefore) terminateBefore();
    std::abort();
}

// exit() while a batch runs (Qt's for a lost X connection): the batch's thread goes on until the
// process is gone, so the seal keeps it from pressing anything after this release.
void releaseAtExit() { releaseHeldCodesNow(); }

}  // namespace

void releaseHeldCodesNow() noexcept {
    HeldCodes* codes = heldAtEnd.load();
    if (!codes) return;
    codes->seal();
    HeldCodes::Snapshot held{};
    const std::size_t count = codes->read(held);
    sendLastRelease(held.data(), count);
}

CrashRelease::CrashRelease(HeldInput& held) {
    prepareLastRelease();
    heldAtEnd.store(&held.codes());
    static const bool installed = [] {
        terminateBefore = std::set_terminate(releaseAndTerminate);
        std::atexit(releaseAtExit);
        installCrashHandlers();
        return true;
    }();
    (void)installed;
    prepareThreadForCrash();
}

// Once the record is gone, the process ends the ordinary way: nothing is held, nothing to seal.
CrashRelease::~CrashRelease() { heldAtEnd.store(nullptr); }

}  // namespace pakto
