#include "modal_box.h"

#include <QApplication>
#include <QTimer>

namespace pakto::testing {

ModalBoxCatcher::ModalBoxCatcher() { QTimer::singleShot(0, &context_, [this] { poll(); }); }

void ModalBoxCatcher::poll() {
    // The box's own event loop runs the timers, so this keeps looking for as long as the catcher
    // lives, closing and counting every box it finds.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) {
        ++count_;
        seen_ = {true, box->windowTitle(), box->text(), box->icon(), box->parent() != nullptr};
        box->done(QMessageBox::Ok);
    }
    QTimer::singleShot(5, &context_, [this] { poll(); });
}

}  // namespace pakto::testing
