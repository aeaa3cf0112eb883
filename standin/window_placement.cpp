#include "window_placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace pakto::standin {

void placeOnLeftHalf(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect whole = screen->geometry();
    const QSize frameSize(whole.width() / 2, screen->availableGeometry().height());

    // Without a window manager there is no frame and the margins are zero.
    const QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    window.resize(frameSize.width() - frame.left() - frame.right(),
                  frameSize.height() - frame.top() - frame.bottom());
    window.move(whole.topLeft());  // moves the frame, not the client area
}

}  // namespace pakto::standin
