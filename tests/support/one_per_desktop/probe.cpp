// A start of the tool reduced to its claim of the desktop: the channel's own code with no window, so
// that a test can release many at one moment, round after round, on Linux and under Wine. Its lines on
// standard output:
//   ready                               waiting for the moment of release
//   late                                started after that moment: the round does not count
//   first | handed-over | no-answer     what the start found
//   asked                               (the first only) a later start asked for the window
// Options: --at MS (the moment of release, in milliseconds of the system clock since 1970, which every
// process of the machine reads alike), --limit MS (the start's deadline), --stay N (the first ends
// after N requests). The first otherwise stays until the desktop's end (SIGTERM), which ends it as it
// ends the tool.

#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

#include "desktop_ending.h"
#include "one_per_desktop.h"

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Every start sleeps until the same moment of the system clock.
bool waitForTheMoment(const QString& at) {
    const std::chrono::system_clock::time_point moment{std::chrono::milliseconds(at.toLongLong())};
    say("ready");
    if (std::chrono::system_clock::now() >= moment) return false;
    std::this_thread::sleep_until(moment);
    return true;
}

const char* word(pakto::OnePerDesktop::Start start) {
    switch (start) {
        case pakto::OnePerDesktop::Start::First: return "first";
        case pakto::OnePerDesktop::Start::HandedOver: return "handed-over";
        case pakto::OnePerDesktop::Start::NoAnswer: return "no-answer";
    }
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const QString& name) {
        const int at = static_cast<int>(arguments.indexOf(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    pakto::OnePerDesktop channel;
    // In place before the claim, so that a SIGTERM right after "first" goes the tool's way.
    pakto::DesktopEnding ending;
    QObject::connect(&ending, &pakto::DesktopEnding::ending, [&channel](const pakto::DesktopEnd& end) {
        channel.release();
        pakto::DesktopEnding::endProcess(end);
    });
    const QString at = option(QStringLiteral("--at"));
    if (!at.isEmpty() && !waitForTheMoment(at)) {
        say("late");
        return 2;
    }
    const QString limit = option(QStringLiteral("--limit"));
    const pakto::OnePerDesktop::Start start =
        channel.start(limit.isEmpty() ? pakto::OnePerDesktop::kAnswerLimit : std::chrono::milliseconds(limit.toInt()));
    say(word(start));
    if (start != pakto::OnePerDesktop::Start::First) return 0;
    const int stay = option(QStringLiteral("--stay")).toInt();
    int asked = 0;
    QObject::connect(&channel, &pakto::OnePerDesktop::startedAgain, [&asked, stay] {
        say("asked");
        if (++asked == stay) QCoreApplication::exit(0);
    });
    return QCoreApplication::exec();
}
