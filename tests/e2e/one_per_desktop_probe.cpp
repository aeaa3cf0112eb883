// A start of the tool reduced to its claim of the desktop: the channel's own code, with no window, so
// that a test can release many at the same moment, round after round. Its lines on standard output:
//   ready                      waiting at the barrier
//   first | handed-over | no-answer   what the start found
//   asked                      (the first only) a later start asked for the window
//   socket PATH                (--where) where the channel of this display lives
// Options: --barrier FIFO (read one byte from it before starting), --limit MS (the start's deadline),
// --where. The first stays until SIGTERM, which ends it as it ends the tool.

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "channel_name_posix.h"
#include "desktop_ending.h"
#include "one_per_desktop.h"

namespace {

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool waitAtBarrier(const QString& path) {
    const int barrier = open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (barrier < 0) return false;
    say("ready");
    char released = 0;
    const bool read = ::read(barrier, &released, 1) == 1;
    close(barrier);
    return read;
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
    if (arguments.contains(QStringLiteral("--where"))) {
        const auto name = pakto::channelName();
        std::printf("socket %s\n", name ? name->socket.constData() : "");
        return name ? 0 : 1;
    }
    if (!option(QStringLiteral("--barrier")).isEmpty() && !waitAtBarrier(option(QStringLiteral("--barrier")))) return 2;
    const QString limit = option(QStringLiteral("--limit"));
    pakto::OnePerDesktop channel;
    // In place before the claim, so that a SIGTERM right after "first" goes the tool's way.
    pakto::DesktopEnding ending;
    QObject::connect(&ending, &pakto::DesktopEnding::ending, [&channel](const pakto::DesktopEnd& end) {
        channel.release();
        pakto::DesktopEnding::endProcess(end);
    });
    const pakto::OnePerDesktop::Start start =
        channel.start(limit.isEmpty() ? pakto::OnePerDesktop::kAnswerLimit : std::chrono::milliseconds(limit.toInt()));
    say(word(start));
    if (start != pakto::OnePerDesktop::Start::First) return 0;
    QObject::connect(&channel, &pakto::OnePerDesktop::startedAgain, [] { say("asked"); });
    return QCoreApplication::exec();
}
