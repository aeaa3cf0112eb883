#include "qt_platform_settings.h"

#include <QByteArray>
#include <QtGlobal>

namespace pakto {

void avoidUnusedOpenGl() {
    // A variable set to an empty value also counts as set and stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
}

}  // namespace pakto
