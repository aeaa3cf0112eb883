#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include "PaktoMainWindow.h"
#include "automation_context.h"
#include "console_output.h"
#include "crash_release.h"
#include "desktop_ending.h"
#include "guardian_link.h"
#include "one_per_desktop.h"
#include "platform_desktop.h"
#include "qt_chinese_texts.h"
#include "qt_platform_settings.h"

namespace {

// A Pakto that runs but does not answer may still be sending: a second window could start a second
// batch into the same client, so this one does not open.
int refuseSecondWindow() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"),
                    QStringLiteral("Pakto 已经在这个桌面上运行，但它没有回应。为免两个发送同时进行，"
                                   "不会再打开第二个窗口。请切换到已打开的 Pakto 窗口。"));
    box.exec();
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    pakto::attachStandardOutputToParentConsole();
    // The automation is ready, its pause in force, before the application object exists; the window
    // is given it and hands it to each batch's thread. It goes after the window and before the desktop
    // it works, and lets go of anything still held as it goes; a crash or an exit under a batch lets
    // go of it too.
    const std::unique_ptr<pakto::Desktop> desktop = pakto::makePlatformDesktop();
    pakto::AutomationContext automation(*desktop);
    const pakto::CrashRelease crashRelease(automation.held());
    pakto::avoidUnusedOpenGl();
    pakto::scaleToTheMonitorOnWindows();
    QApplication app(argc, argv);
    pakto::installQtChineseTexts(app);
    pakto::OnePerDesktop channel;
    switch (channel.start()) {
        case pakto::OnePerDesktop::Start::HandedOver: return 0;
        case pakto::OnePerDesktop::Start::NoAnswer: return refuseSecondWindow();
        case pakto::OnePerDesktop::Start::First: break;
    }
    // Only the desktop's one Pakto presses keys, so only it has a guardian for a kill.
    const pakto::GuardianLink guardian(automation.held());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pakto.png")));
    MainForm window(automation);
    QObject::connect(&channel, &pakto::OnePerDesktop::startedAgain, &window, &MainForm::answerSecondStart);
    pakto::DesktopEnding ending;
    QObject::connect(&ending, &pakto::DesktopEnding::ending, &window,
                     [&window, &channel, &ending](const pakto::DesktopEnd& end) {
                         const bool cutShort = window.stopForDesktopEnd(end);
                         if (!end.processEnds) {
                             if (cutShort) ending.refuseSessionEnd();
                             return;
                         }
                         // The signal raised again runs no destructor: the name goes first, for the next start.
                         channel.release();
                         pakto::DesktopEnding::endProcess(end);
                     });
    window.show();
    return app.exec();
}
