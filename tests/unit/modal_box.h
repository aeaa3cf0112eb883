#pragma once
// Reads and closes the modal box that the code under test is about to open, so a test never hangs on
// it. Arm before the call that opens the box; read after it returns.

#include <QMessageBox>
#include <QObject>
#include <QString>

namespace pakto::testing {

struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasParent = false;
};

class ModalBoxCatcher {
public:
    ModalBoxCatcher();
    const SeenBox& seen() const { return seen_; }
    int count() const { return count_; }

private:
    void poll();
    QObject context_;  // the timers die with the catcher
    SeenBox seen_;
    int count_ = 0;
};

}  // namespace pakto::testing
