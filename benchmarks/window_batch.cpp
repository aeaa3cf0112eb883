#include "window_batch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <ctime>

#include "PaktoMainWindow.h"
#include "batch_text.h"
#include "process_usage.h"

namespace pakto::bench {

namespace {

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void showAndWaitUntilExposed(QWidget& window) {
    window.show();
    QElapsedTimer timer;
    timer.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Let the first paint and the placement settle, so the batch does not pay for them.
    while (timer.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The user ticks the boxes that vouch for the window layout and the send shortcut.
void fillIn(MainForm& form, const QString& contactsText, const QString& messagesText) {
    form.textEdit_contact_person_need_to_send->setPlainText(contactsText);
    form.textEdit_message_need_to_send->setPlainText(messagesText);
    form.checkBox_left->setChecked(true);
    form.checkBox_right->setChecked(true);
    form.checkBox_send_hotkey->setChecked(true);
    form.checkBox_add_name->setChecked(false);
}

// The client is clicked at (16, 16) on the left half; the tool's window must stay clear of it.
void placeOnRightHalf(QWidget& window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.width() / 2, 0);
}

// A warning or failure box would wait for a person forever; its text is taken and it is closed.
void closeMessageBoxesInto(QString& text) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    timer->start(100);
}

}  // namespace

std::optional<BatchFigures> runBatchInWindow(TimedDesktop& desktop, const QString& contactsText,
                                             const QString& messagesText, QString& failure) {
    MainForm form;
    placeOnRightHalf(form);
    showAndWaitUntilExposed(form);
    fillIn(form, contactsText, messagesText);
    closeMessageBoxesInto(failure);

    BatchFigures f;
    f.contacts = splitLines(contactsText).size();
    f.messages = splitLines(messagesText).size();
    f.residentBeforeMiB = residentMiB();
    desktop.clear();
    // The batch runs on its own thread; the window's thread shows its progress meanwhile, and both
    // are in the figures.
    double cpuBefore = 0, threadCpuBefore = 0;
    std::chrono::steady_clock::time_point start;
    QObject::connect(&form, &MainForm::batchEnded, &form, [&] {
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = cpuSeconds() - cpuBefore;
        f.windowThreadCpuSeconds = threadCpuSeconds() - threadCpuBefore;
        QApplication::quit();
    });
    int statusUpdates = 0;
    QObject::connect(form.statusBar(), &QStatusBar::messageChanged, &form, [&] { ++statusUpdates; });
    QTimer::singleShot(0, &form, [&] {
        cpuBefore = cpuSeconds();
        threadCpuBefore = threadCpuSeconds();
        start = std::chrono::steady_clock::now();
        form.Call_send();
        if (!form.batchRunning()) QApplication::quit();  // refused before it started
    });
    QApplication::exec();
    f.statusUpdates = statusUpdates;
    f.peakResidentMiB = peakResidentMiB();
    f.privateResidentMiB = privateResidentMiB();
    f.calls = desktop.calls();
    if (form.message_box.size() != f.contacts && failure.isEmpty())
        failure = QStringLiteral("%1 of %2 contacts served").arg(form.message_box.size()).arg(f.contacts);
    if (!failure.isEmpty()) return std::nullopt;
    return f;
}

EmptyWindowMemory emptyWindowMemory() {
    QMainWindow window;
    placeOnRightHalf(window);
    showAndWaitUntilExposed(window);
    return {peakResidentMiB(), privateResidentMiB()};
}

}  // namespace pakto::bench
