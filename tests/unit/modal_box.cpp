#include "modal_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace pakto::test {

ModalBoxCatcher::ModalBoxCatcher(QStringList presses) : presses_(std::move(presses)) {
    QTimer::singleShot(0, &context_, [this] { poll(); });
}

void ModalBoxCatcher::poll() {
    // The box's own event loop runs the timers, so this keeps looking for as long as the catcher
    // lives, closing and counting every box it finds.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) {
        QStringList buttons;
        QAbstractButton* press = nullptr;
        const QString wanted = count_ < presses_.size() ? presses_.at(count_) : QString();
        for (QAbstractButton* b : box->buttons()) {
            buttons << b->text();
            if (!wanted.isEmpty() && b->text() == wanted) press = b;
        }
        ++count_;
        seen_ = {true, box->windowTitle(), box->text(), box->icon(), box->parent() != nullptr, buttons};
        if (press)
            press->click();
        else
            box->done(QMessageBox::Ok);
    }
    QTimer::singleShot(5, &context_, [this] { poll(); });
}

}  // namespace pakto::test
