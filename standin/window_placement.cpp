#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pakto::standin {

void placeOnLeftHalf(QWidget& window) {
    // Like the real client's main window, the stand-in draws its own top bar and asks the window
    // manager for no frame: the point (16, 16) must fall on the client itself, not on a title bar
    // whose corner button would open the window manager's menu.
    window.setWindowFlag(Qt::FramelessWindowHint);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    window.setGeometry(whole.x(), whole.y(), whole.width() / 2, screen->availableGeometry().height());
}

}  // namespace pakto::standin
