/*
 * Presets process-wide Qt options through the environment and static setters, without needing an
 * application object.
 */
#include "qt_platform_settings.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

namespace pakto {

void avoidUnusedOpenGl() {
    // A variable set to an empty value also counts as set and stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
}

void scaleToTheMonitorOnWindows() {
#ifdef Q_OS_WIN
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

}  // namespace pakto
