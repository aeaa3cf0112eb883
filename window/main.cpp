#include <QApplication>
#include <QIcon>

#include "PaktoMainWindow.h"
#include "console_output.h"
#include "myfuction.h"
#include "platform_desktop.h"
#include "qt_chinese_texts.h"
#include "qt_platform_settings.h"

int main(int argc, char* argv[]) {
    pakto::attachStandardOutputToParentConsole();
    // The automation is ready, its pause in force, before the application object exists. It goes
    // before the desktop it works, and lets go of anything still held as it goes.
    const std::unique_ptr<pakto::Desktop> desktop = pakto::makePlatformDesktop();
    pakto::AutomationContext automation(*desktop);
    const myfuction::Binding binding(automation);
    pakto::avoidUnusedOpenGl();
    pakto::scaleToTheMonitorOnWindows();
    QApplication app(argc, argv);
    pakto::installQtChineseTexts(app);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pakto.png")));
    MainForm window;
    window.show();
    return app.exec();
}
