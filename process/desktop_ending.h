#pragma once
// The desktop ending under the tool, whichever way it ends: on Linux SIGINT (Ctrl+C in the terminal),
// SIGTERM (`kill`, a log-out) and SIGHUP (the terminal closed); on Windows a console's Ctrl+C and
// Ctrl+Break while that console still waits for the tool (console_output.h), its close, and the
// session's end (log-off, shutdown). Each reaches the window's thread as
// one call of `ending`. A signal handler only records the signal, in a pipe that the event loop reads;
// a console event, which Windows delivers on a thread of its own, is handed to the window's thread and
// that thread ends the process.

#include <QObject>
#include <QString>
#include <memory>

namespace pakto {

struct DesktopEnd {
    // A signal or a console event ends the process once the batch has stopped. The session's end asks
    // first, and may yet be called off by another program, so the tool stays.
    bool processEnds = true;
    // The signal (Linux) or the exit status (Windows) that the process ends with.
    int code = 0;
    // What ended it, as a developer names it: "SIGTERM", "Ctrl+C".
    QString name;
};

class DesktopEnding : public QObject {
    Q_OBJECT

public:
    // Installs the handlers for the whole process; one object at a time.
    explicit DesktopEnding(QObject* parent = nullptr);
    ~DesktopEnding() override;
    DesktopEnding(const DesktopEnding&) = delete;
    DesktopEnding& operator=(const DesktopEnding&) = delete;

    // Ends the process as `end` says, with the status its parent expects: on Linux the signal raised
    // again with its default action, on Windows the console's own exit status.
    [[noreturn]] static void endProcess(const DesktopEnd& end);
    // Called during `ending` for a session that only asks: the answer is no, for work was cut short.
    void refuseSessionEnd();

signals:
    // On the window's thread. When it returns, the batch must have stopped and let go of every key.
    void ending(const pakto::DesktopEnd& end);

private:
    struct Platform;
    std::unique_ptr<Platform> platform_;
};

}  // namespace pakto
