// The Windows crash handlers: an access violation or any other exception of the system's that nothing
// handles reaches the unhandled-exception filter, and abort (std::terminate's end among its callers)
// raises SIGABRT. Both release on the thread that crashed, then let the process end as it would have.
// In a GUI program abort first shows the C library's 「abnormal program termination」 box and raises
// SIGABRT only once it is dismissed, with the keys still down all that time; its message goes to
// standard error instead, so the release comes at once.

#include <windows.h>

#include <csignal>
#include <cstdlib>

#include "crash_release.h"

namespace pakto {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER filterBefore = nullptr;

LONG WINAPI releaseOnUnhandledException(EXCEPTION_POINTERS* exception) {
    releaseHeldCodesNow();
    return filterBefore ? filterBefore(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort goes on to end the process once the handler returns.
extern "C" void releaseOnAbort(int) { releaseHeldCodesNow(); }

}  // namespace

void installCrashHandlers() {
    filterBefore = SetUnhandledExceptionFilter(releaseOnUnhandledException);
    _set_error_mode(_OUT_TO_STDERR);
    std::signal(SIGABRT, releaseOnAbort);
}

// Every thread's exceptions reach the one filter, on the thread's own stack.
void prepareThreadForCrash() {}

}  // namespace pakto
