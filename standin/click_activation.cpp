#include "click_activation.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace pakto::standin {

ClickActivation::ClickActivation(QWidget& window, std::function<void()> onActivatedByClick)
    : QObject(&window), window_(window), onActivatedByClick_(std::move(onActivatedByClick)) {
    qApp->installEventFilter(this);
}

bool ClickActivation::eventFilter(QObject* watched, QEvent* event) {
    if (isLeftPressOnWindow(watched, event)) {
        activate();
        onActivatedByClick_();
    }
    return false;  // the click still does what it does on the child under the pointer
}

bool ClickActivation::isLeftPressOnWindow(QObject* watched, QEvent* event) const {
    // A quick second click arrives as a press followed by a double-click event; the press alone
    // counts, so a double click is two clicks.
    if (event->type() != QEvent::MouseButtonPress || watched != window_.windowHandle()) {
        return false;
    }
    return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

void ClickActivation::activate() {
    window_.raise();
    window_.activateWindow();
    // activateWindow() may skip the request when Qt already believes the window is active, yet
    // without a window manager the X focus can have moved elsewhere meanwhile; ask again directly.
    window_.windowHandle()->requestActivate();
}

}  // namespace pakto::standin
