#include "PaktoMainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyleFactory>
#include <cstdio>

#include "batch_text.h"
#include "failure_message.h"

namespace {

// Written and flushed at once: the batch that follows blocks for seconds, and a terminal or a pipe
// should see what is about to be sent before it starts.
void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

MainForm::MainForm(QWidget* parent) : QMainWindow(parent) {
    setupUi(this);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    connect(btn_send, &QPushButton::clicked, this, &MainForm::Call_send);
    keepNewestResultsInView();
}

void MainForm::keepNewestResultsInView() {
    // The result label sits in a scroll area so that a long log never squeezes the editors; whenever
    // the log grows, the newest lines are scrolled into view.
    QScrollBar* bar = scrollArea_message->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
}

pakto::SendRequest MainForm::readRequest() const {
    pakto::SendRequest r;
    r.contactText = textEdit_contact_person_need_to_send->toPlainText();
    r.messageText = textEdit_message_need_to_send->toPlainText();
    r.clientSnappedLeft = checkBox_left->isChecked();
    r.toolSnappedRight = checkBox_right->isChecked();
    r.sendHotkeyConfirmed = checkBox_send_hotkey->isChecked();
    r.addName = checkBox_add_name->isChecked();
    return r;
}

void MainForm::showWarning(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text);
    box.exec();
}

void MainForm::showFailure(const pakto::BatchStopped& stop, const pakto::Batch& batch) {
    QMessageBox box(QMessageBox::Critical, pakto::failureTitle(),
                    pakto::failureMessage(stop, batch),
                    QMessageBox::Ok, this);
    box.exec();
}

void MainForm::Call_send() {
    const pakto::SendRequest request = readRequest();
    if (const auto warning = pakto::firstFailedCheck(request)) {
        showWarning(*warning);
        return;
    }
    const pakto::Batch batch{pakto::splitLines(request.contactText),
                             pakto::splitLines(request.messageText), request.addName};
    printLine(pakto::diagnosticLine(batch.contacts));
    printLine(pakto::diagnosticLine(batch.messages));

    try {
        pakto::runBatch(batch, message_box);
    } catch (const pakto::BatchStopped& stop) {
        showFailure(stop, batch);
        return;
    }
    showResults(pakto::successDisplay(message_box));
}

void MainForm::showResults(const QString& text) {
    label_message->setText(text);
    // The label's own minimum height wins over its size hint in any layout, so the scroll area would
    // keep it at that height and clip the rest; the page under it grows with the text instead.
    scrollAreaWidgetContents_message->setMinimumHeight(label_message->sizeHint().height());
}
