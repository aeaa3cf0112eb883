#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cstdio>

#include "console_output.h"
#include "desktop_ending.h"

namespace pakto {

namespace {

// Read on the console's own thread, which Windows starts for each event.
std::atomic<DesktopEnding*> installed{nullptr};

QString consoleEventName(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT: return QStringLiteral("Ctrl+C");
        case CTRL_BREAK_EVENT: return QStringLiteral("Ctrl+Break");
        case CTRL_CLOSE_EVENT: return QStringLiteral("the console closed");
        case CTRL_LOGOFF_EVENT: return QStringLiteral("log-off");
        case CTRL_SHUTDOWN_EVENT: return QStringLiteral("shutdown");
        default: return QString();
    }
}

bool isKeyOfTheConsole(DWORD type) { return type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT; }

// Windows calls this on a thread of its own. The batch is the window's business, so the event goes to
// the window's thread, which stops the batch and ends the process; this thread waits for that, as
// Windows ends the process once it returns (for a closing console, after a few seconds anyway).
// Ctrl+C and Ctrl+Break reach every process on the console: one typed for a later command, once the
// console no longer waits for the tool (console_output.h), is taken here and changes nothing, as the
// next handler, Windows' own, would end the process. A closing console always ends it.
BOOL WINAPI onConsoleEvent(DWORD type) {
    DesktopEnding* ending = installed.load();
    const QString name = consoleEventName(type);
    if (!ending || name.isEmpty()) return FALSE;
    if (isKeyOfTheConsole(type) && !consoleStillWaitsForThisProcess()) return TRUE;
    const DesktopEnd end{true, static_cast<int>(STATUS_CONTROL_C_EXIT), name};
    QMetaObject::invokeMethod(
        ending, [ending, end] { emit ending->ending(end); }, Qt::QueuedConnection);
    Sleep(INFINITE);
    return TRUE;
}

// WM_QUERYENDSESSION is sent to every top-level window and answered at once; the batch stops inside
// it. When that cut work short, the answer is FALSE while the window gives its block reason, as
// Microsoft's guidance has an application with work under way do: Windows closes one that answered
// TRUE without showing its reason. Otherwise the answer is TRUE, given here: Qt's own answer closes
// every window first, and the session's end may yet be called off, the window and what the user typed
// in it then gone. A critical end cannot be refused, and WM_ENDSESSION with TRUE says the session
// ends: the process ends then, its report on standard error.
class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    explicit SessionEndFilter(DesktopEnding& ending) : ending_(ending) {}
    bool nativeEventFilter(const QByteArray& type, void* message, long* result) override {
        if (type != "windows_generic_MSG") return false;
        const MSG& msg = *static_cast<const MSG*>(message);
        if (msg.message == WM_ENDSESSION && msg.wParam) emit ending_.ending({true, 0, QStringLiteral("WM_ENDSESSION")});
        if (msg.message != WM_QUERYENDSESSION) return false;
        const bool critical = (static_cast<DWORD>(msg.lParam) & ENDSESSION_CRITICAL) != 0;
        refused = false;
        emit ending_.ending({critical, 0, QStringLiteral("WM_QUERYENDSESSION")});
        *result = refused ? FALSE : TRUE;
        return true;
    }

    bool refused = false;

private:
    DesktopEnding& ending_;
};

}  // namespace

struct DesktopEnding::Platform {
    explicit Platform(DesktopEnding& ending) : filter(ending) {}
    SessionEndFilter filter;
};

DesktopEnding::DesktopEnding(QObject* parent) : QObject(parent), platform_(std::make_unique<Platform>(*this)) {
    QCoreApplication::instance()->installNativeEventFilter(&platform_->filter);
    installed.store(this);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

DesktopEnding::~DesktopEnding() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    installed.store(nullptr);
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(&platform_->filter);
}

void DesktopEnding::refuseSessionEnd() { platform_->filter.refused = true; }

// Terminated rather than exited: the console's thread still waits in the handler, and nothing that
// runs at exit may keep the process from ending.
void DesktopEnding::endProcess(const DesktopEnd& end) {
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(end.code));
    ExitProcess(static_cast<UINT>(end.code));
}

}  // namespace pakto
