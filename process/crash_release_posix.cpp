// The POSIX crash handlers: a fault's signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE) and SIGABRT (abort,
// std::terminate after its handler) release on the thread that gets them, on a stack of their own so
// that an overflowed stack still runs them, then end the process with the same signal, as it would
// have ended without them.

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "crash_release.h"

namespace pakto {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// The handler is reset as it starts (SA_RESETHAND), so raising the signal again ends the process with
// it; a fault raised again by the same instruction would do the same on return.
extern "C" void releaseOnCrash(int signal) {
    releaseHeldCodesNow();
    raise(signal);
}

// The alternate stack of one thread, switched off before it is freed as the thread ends. It is left
// unwritten, so that it costs no resident memory until a handler runs on it.
class CrashStack {
public:
    CrashStack()
        : size_(std::max(static_cast<std::size_t>(SIGSTKSZ), std::size_t{64 * 1024})), stack_(new char[size_]) {
        stack_t alternate{};
        alternate.ss_sp = stack_.get();
        alternate.ss_size = size_;
        sigaltstack(&alternate, nullptr);
    }
    ~CrashStack() {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
    }
    CrashStack(const CrashStack&) = delete;
    CrashStack& operator=(const CrashStack&) = delete;

private:
    std::size_t size_;
    std::unique_ptr<char[]> stack_;
};

}  // namespace

void installCrashHandlers() {
    struct sigaction action {};
    action.sa_handler = releaseOnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    for (const int signal : kCrashSignals) sigaction(signal, &action, nullptr);
}

void prepareThreadForCrash() { thread_local const CrashStack stack; }

}  // namespace pakto
