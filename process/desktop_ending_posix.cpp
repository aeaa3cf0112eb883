#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "desktop_ending.h"

namespace pakto {

namespace {

// Written by the handler, read by the event loop. The handler does nothing else: writing to a pipe is
// one of the few things a signal handler may do safely.
int signalPipe[2] = {-1, -1};

extern "C" void recordSignal(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

QString signalName(int signal) {
    switch (signal) {
        case SIGINT: return QStringLiteral("SIGINT");
        case SIGTERM: return QStringLiteral("SIGTERM");
        case SIGHUP: return QStringLiteral("SIGHUP");
        default: return QStringLiteral("signal %1").arg(signal);
    }
}

}  // namespace

struct DesktopEnding::Platform {
    std::unique_ptr<QSocketNotifier> notifier;
};

DesktopEnding::DesktopEnding(QObject* parent) : QObject(parent), platform_(std::make_unique<Platform>()) {
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    platform_->notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(platform_->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        if (read(signalPipe[0], &number, 1) != 1) return;
        // The first signal decides; the process ends with it, so no later one is read.
        platform_->notifier->setEnabled(false);
        emit ending({true, number, signalName(number)});
    });
    struct sigaction action {};
    action.sa_handler = recordSignal;
    sigemptyset(&action.sa_mask);
    // The batch's waits and the X connection's reads go on where the signal found them.
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

DesktopEnding::~DesktopEnding() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals) sigaction(signal, &action, nullptr);
    platform_->notifier.reset();
    for (int& end : signalPipe) {
        if (end >= 0) close(end);
        end = -1;
    }
}

// A signal asks nothing: it always ends the process.
void DesktopEnding::refuseSessionEnd() {}

void DesktopEnding::endProcess(const DesktopEnd& end) {
    signal(end.code, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, end.code);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(end.code);
    std::_Exit(128 + end.code);
}

}  // namespace pakto
