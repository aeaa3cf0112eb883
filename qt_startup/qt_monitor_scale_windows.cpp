#include "qt_platform_settings.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace pakto {

void scaleToTheMonitorOnWindows() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

}  // namespace pakto
