#pragma once
// Reads and closes the modal boxes that the code under test opens, so a test never hangs on one. Arm
// before the call that opens them; read after it returns.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>

namespace pakto::test {

struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hasParent = false;
    QStringList buttons;
};

class ModalBoxCatcher {
public:
    // The n-th box is closed by its button named presses[n], as the user clicks it; a box beyond the
    // list, or given an empty name, is closed with OK.
    explicit ModalBoxCatcher(QStringList presses = {});
    // The last box seen.
    const SeenBox& seen() const { return seen_; }
    int count() const { return count_; }

private:
    void poll();
    QObject context_;  // the timers die with the catcher
    QStringList presses_;
    SeenBox seen_;
    int count_ = 0;
};

}  // namespace pakto::test
