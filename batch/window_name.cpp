#include "window_name.h"

namespace pakto {

QString windowName(const WindowDescription& window) {
    const QString title = QString::fromStdString(window.title).trimmed();
    const QString program = QString::fromStdString(window.program);
    if (title.isEmpty() && program.isEmpty()) return QStringLiteral("未知程序");
    if (title.isEmpty()) return program;
    if (program.isEmpty()) return title;
    return QStringLiteral("%1（%2）").arg(title, program);
}

}  // namespace pakto
