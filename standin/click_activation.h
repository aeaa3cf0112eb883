#pragma once
// Makes a left click anywhere in the stand-in raise it and take the keyboard focus, even on a desktop
// without a window manager (Xvfb in the tests), where nobody else would hand the focus over: there
// Qt's X11 plugin sets the input focus itself when the window asks to be activated.
//
// Installed on the whole application because the press lands on whichever child is under the
// pointer; it is watched where it first arrives, at the native window, so each click counts once.

#include <QObject>

#include <functional>

class QWidget;

namespace pakto::standin {

class ClickActivation : public QObject {
public:
    // `onActivatedByClick` runs after every left press inside `window`.
    ClickActivation(QWidget& window, std::function<void()> onActivatedByClick);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isLeftPressOnWindow(QObject* watched, QEvent* event) const;
    void activate();

    QWidget& window_;
    std::function<void()> onActivatedByClick_;
};

}  // namespace pakto::standin
