#include "PaktoMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <utility>
#include <variant>

#include "answering_wait.h"
#include "batch_text.h"
#include "failure_message.h"
#include "message_files.h"
#include "progress_text.h"
#include "request_batch.h"
#include "own_window_focus.h"
#include "send_preview.h"
#include "served_lines.h"

namespace {

// Written and flushed at once: a terminal or a pipe should see what is about to be sent before the
// batch starts.
void printLine(const pakto::TextLines& items) {
    pakto::writeDiagnosticLine(items,
                               [](const std::string& piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); });
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printError(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

MainForm::MainForm(pakto::AutomationContext& automation, QWidget* parent) : QMainWindow(parent), runner_(automation) {
    setupUi(this);
    title_ = windowTitle();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    connect(btn_send, &QPushButton::clicked, this, &MainForm::Call_send);
    connect(btn_stop, &QPushButton::clicked, this, [this] { requestStop(pakto::StopSource::StopButton); });
    connect(btn_add_file, &QPushButton::clicked, this,
            [this] { pakto::addFilesFromDialog(*textEdit_message_need_to_send, checkBox_multi_line->isChecked()); });
    new pakto::FileDrops(*textEdit_message_need_to_send, [this] { return checkBox_multi_line->isChecked(); });
    connect(&runner_, &pakto::BatchRunner::progressed, this, &MainForm::takeProgress);
    connect(&runner_, &pakto::BatchRunner::served, this, &MainForm::addServed);
    connect(&runner_, &pakto::BatchRunner::finished, this, &MainForm::endBatch);
    progressPace_.setSingleShot(true);
    progressPace_.setInterval(1000);
    connect(&progressPace_, &QTimer::timeout, &runner_, &pakto::BatchRunner::wantProgress);
    keepNewestResultsInView();
    makeResultsCopyable();
    previewWhileEditing();
    // The press reaches the application before any widget, disabled or not.
    qApp->installEventFilter(this);
}

namespace {

// Qt hands the platform's own time of each event on (the X server's, or GetMessageTime's), which is
// the clock of the Esc watch too. An event that a program made rather than the user's input (one sent
// to the window with X11's CurrentTime, a test's) carries 0: no time, as counting from 0 would keep
// every Esc from before it.
std::optional<pakto::InputTime> platformTimeOf(const QEvent* event) {
    const unsigned long stamp = static_cast<const QInputEvent*>(event)->timestamp();
    if (stamp == 0) return std::nullopt;
    return static_cast<pakto::InputTime>(stamp);
}

// The second press of a double click on Send comes on the button the first click disabled, within the
// double-click interval of the release that started the batch: the same gesture, not a stop.
bool secondPressOnSend(const pakto::BatchStart& sent, const QEvent* press) {
    const std::optional<pakto::InputTime> at = platformTimeOf(press);
    if (!sent.byClick || !sent.at || !at || pakto::inputCameBefore(*at, *sent.at)) return false;
    return *at - *sent.at < static_cast<pakto::InputTime>(QApplication::doubleClickInterval());
}

}  // namespace

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            lastInput_ = {platformTimeOf(event), event->type() == QEvent::MouseButtonRelease};
            break;
        default: break;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() || !runner_.running() ||
        runner_.stopRequested())
        return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this || widget == btn_stop || btn_stop->isAncestorOf(widget)) return false;
    if (widget == btn_send && secondPressOnSend(sentBy_, event)) return false;
    requestStop(pakto::StopSource::OwnWindow);
    return false;
}

void MainForm::keepNewestResultsInView() {
    // The result label sits in a scroll area so that a long log never squeezes the editors; whenever
    // the log grows, the newest lines are scrolled into view.
    QScrollBar* bar = scrollArea_message->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
}

// A user who wants to keep who got the messages selects the lines and copies them, with the mouse or,
// once the label is clicked, with the keyboard (Shift and the arrows, Ctrl+A, Ctrl+C), and has the
// editors' Chinese context menu. A click gives it the focus, Tab does not: the form's Tab order stays
// the same before and after a batch.
void MainForm::makeResultsCopyable() {
    label_message->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label_message->setFocusPolicy(Qt::ClickFocus);
}

void MainForm::previewWhileEditing() {
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(0);
    connect(&previewTimer_, &QTimer::timeout, this, &MainForm::showPreview);
    const auto edited = [this] { previewTimer_.start(); };
    for (QTextEdit* editor : {textEdit_contact_person_need_to_send, textEdit_message_need_to_send})
        connect(editor, &QTextEdit::textChanged, this, edited);
    for (QCheckBox* box : {checkBox_right, checkBox_left, checkBox_send_hotkey, checkBox_add_name, checkBox_multi_line})
        connect(box, &QCheckBox::toggled, this, edited);
    // During a batch the bar is the batch's; the request is closed to edits then anyway.
    connect(&preview_, &pakto::PreviewRunner::ready, this, [this](const QString& text) {
        if (!runner_.running()) statusBar()->showMessage(text);
    });
    showPreview();
}

void MainForm::showPreview() { preview_.preview(readRequest()); }

bool MainForm::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

pakto::SendRequest MainForm::readRequest() const {
    pakto::SendRequest r;
    r.contactText = textEdit_contact_person_need_to_send->toPlainText();
    r.messageText = textEdit_message_need_to_send->toPlainText();
    r.clientSnappedLeft = checkBox_left->isChecked();
    r.toolSnappedRight = checkBox_right->isChecked();
    r.sendHotkeyConfirmed = checkBox_send_hotkey->isChecked();
    r.addName = checkBox_add_name->isChecked();
    r.severalLines = checkBox_multi_line->isChecked();
    return r;
}

void MainForm::showWarning(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text);
    box.exec();
}

// The removal is one step of the editor's undo: Ctrl+Z brings the copies back. 「仍按原样发送」 is
// offered only where the two lines may be two people; OK, Enter and Esc send nothing.
bool MainForm::refuse(const pakto::SendRequest& request, const QString& warning) {
    const pakto::TextLines contacts(request.contactText);
    const std::optional<pakto::RepeatRefusal> repeat = pakto::repeatRefusal(contacts, warning);
    if (!repeat) {
        showWarning(warning);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), warning, QMessageBox::Ok);
    QPushButton* remove = box.addButton(QStringLiteral("删除重复的行"), QMessageBox::ActionRole);
    QPushButton* asTyped =
        repeat->mayBeTwoPeople ? box.addButton(QStringLiteral("仍按原样发送"), QMessageBox::ActionRole) : nullptr;
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (box.clickedButton() == remove)
        pakto::removeLines(*textEdit_contact_person_need_to_send, request.contactText, repeat->laterLines);
    return asTyped && box.clickedButton() == asTyped;
}

// Lines alike only in width or case are the one refusal the user may overrule: the batch then sends
// the list as typed, every line searched as it stands.
void MainForm::Call_send() {
    if (runner_.running()) return;
    const pakto::SendRequest request = readRequest();
    if (const auto warning = pakto::firstFailedCheck(request)) {
        if (!refuse(request, *warning)) return;
        if (const auto still = pakto::firstFailedCheck(request, pakto::NearRepeats::SentAsTyped)) {
            refuse(request, *still);
            return;
        }
    }
    batch_ = pakto::batchOf(request);
    contactTextAtSend_ = request.contactText;
    printLine(batch_.contacts);
    printLine(batch_.messages);

    progress_ = {};
    previewTimer_.stop();
    preview_.discard();
    setRequestEditable(false);
    sentBy_ = lastInput_;
    runner_.start(batch_, sentBy_);
}

// The request was read once, at Send: what the editors and boxes hold during the batch changes nothing,
// so they are closed to edits rather than seem to.
// The stop opens first and takes the window's focus, so that the focus leaves the disabled Send for it
// and Space or Enter in the window stops the batch. Afterwards the focus goes back to Send, where the
// user left it, rather than wherever Qt moves it off the stop as that closes.
void MainForm::setRequestEditable(bool editable) {
    if (!editable) {
        btn_stop->setEnabled(true);
        btn_stop->setFocus();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             textEdit_contact_person_need_to_send, textEdit_message_need_to_send, btn_add_file, checkBox_right,
             checkBox_left, checkBox_send_hotkey, checkBox_add_name, checkBox_multi_line, btn_send})
        w->setEnabled(editable);
    if (editable) {
        btn_send->setFocus();
        btn_stop->setEnabled(false);
    }
}

// The batch stops before its next step, at most a glide's move or a chord away.
void MainForm::requestStop(pakto::StopSource source) {
    runner_.requestStop(source);
    btn_stop->setEnabled(false);
    statusBar()->showMessage(QStringLiteral("正在停止发送……"));
}

std::uintptr_t MainForm::nativeWindow() const {
    return testAttribute(Qt::WA_WState_Created) ? static_cast<std::uintptr_t>(effectiveWinId()) : 0;
}

void MainForm::takeProgress(const pakto::BatchProgress& progress) {
    progress_ = progress;
    showProgress();
    if (!progressPace_.isActive()) progressPace_.start();
}

void MainForm::showProgress() {
    const pakto::BatchProgress& progress = progress_;
    // Not before the first contact, and no longer once a stop is on its way.
    if (progress.contact < 1 || runner_.stopRequested()) return;
    statusBar()->showMessage(pakto::progressLine(progress, batch_.contacts.at(progress.contact - 1)));
    setWindowTitle(pakto::titleWithProgress(title_, progress));
    if (const std::uintptr_t window = nativeWindow()) {
        taskbar_.show(window, static_cast<std::uint64_t>((progress.total - progress.left).count()),
                      static_cast<std::uint64_t>(progress.total.count()));
        shutdownReason_.show(window, pakto::shutdownReason(progress));
    }
}

void MainForm::addServed(const QStringList& lines) { message_box << lines; }

void MainForm::endBatch(const std::optional<pakto::BatchStopped>& stop) {
    progressPace_.stop();
    setWindowTitle(title_);
    if (const std::uintptr_t window = nativeWindow()) {
        taskbar_.clear(window);
        shutdownReason_.clear(window);
    }
    if (progress_.contact > 0)
        statusBar()->showMessage(pakto::endLine(progress_, stop.has_value()));
    else
        statusBar()->clearMessage();
    setRequestEditable(true);
    showResults(pakto::successDisplay(message_box));
    tellEnd(stop);
}

void MainForm::answerSecondStart() {
    if (runner_.running()) {
        QApplication::alert(this);
        return;
    }
    if (isMinimized()) showNormal();
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    front->raise();
    front->activateWindow();
    pakto::focusOwnWindowWithoutWindowManager(static_cast<std::uintptr_t>(front->effectiveWinId()));
}

// A batch that reached its end just before the stop, its end not yet handed over, was cut short by
// nothing.
bool MainForm::stopForDesktopEnd(const pakto::DesktopEnd& end) {
    const bool ran = runner_.running();
    desktopEnd_ = end;
    cutShortByDesktopEnd_ = false;
    if (ran) {
        statusBar()->showMessage(QStringLiteral("正在停止发送……"));
        stopAnsweringTheBatchsThread();
    } else if (end.processEnds) {
        printError(pakto::desktopEndReport(end.name, false, std::nullopt, batch_));
    }
    desktopEnd_.reset();
    return cutShortByDesktopEnd_;
}

// The batch's thread may be inside a call that sends to this thread's windows when the stop comes
// (answering_wait.h): the wait answers those, and takes nothing else but the runner's own reports,
// whose last is the batch's end. So the session's question is answered after the batch has stopped,
// with no other event of the window's run inside it.
void MainForm::stopAnsweringTheBatchsThread() {
    runner_.requestStop(pakto::StopSource::DesktopEnding);
    while (runner_.running()) {
        pakto::waitAnsweringSentMessages(std::chrono::milliseconds(5));
        QCoreApplication::sendPostedEvents(&runner_, QEvent::MetaCall);
    }
}

// Ended by the desktop, the batch's end goes to the terminal, as no box may be read any more. A session
// that only asks may still be called off: then the box follows once the question has been answered.
void MainForm::tellEnd(const std::optional<pakto::BatchStopped>& stop) {
    if (!desktopEnd_) {
        tellEndInBox(stop);
        return;
    }
    cutShortByDesktopEnd_ = stop.has_value();
    printError(pakto::desktopEndReport(desktopEnd_->name, true, stop, batch_));
    if (desktopEnd_->processEnds) return;
    // The session's question is answered no while the window gives a reason: the shutdown screen
    // shows what was cut short, and the user can cancel and read the box.
    const std::uintptr_t window = nativeWindow();
    if (stop && window)
        shutdownReason_.show(window,
                             pakto::cutShortReason(stop->where().served, static_cast<int>(batch_.contacts.size())));
    QTimer::singleShot(0, this, [this, stop] {
        tellEndInBox(stop);
        if (const std::uintptr_t shown = nativeWindow()) shutdownReason_.clear(shown);
    });
}

void MainForm::tellEndInBox(const std::optional<pakto::BatchStopped>& stop) {
    tellingEnd_ = true;
    const bool told = stop ? showFailure(*stop) : true;
    tellingEnd_ = false;
    const bool leave = told && std::exchange(closeAfterBatch_, false);
    emit batchEnded();
    if (leave) close();
}

// A batch refused before its first click typed nothing: like a request the checks refuse, it gets
// the warning box, with what lies at (16, 16) and what to do.
bool MainForm::showFailure(const pakto::BatchStopped& stop) {
    if (const auto* refused = std::get_if<pakto::NoClientAtPoint>(&stop.failure())) {
        showWarning(pakto::clientPointWarning(*refused));
        return true;
    }
    QMessageBox box(pakto::userAskedFor(stop) ? QMessageBox::Information : QMessageBox::Critical, pakto::failureTitle(),
                    pakto::failureMessage(stop, batch_), QMessageBox::Ok, this);
    // Leaving is what the user asked for by closing; staying is there for the served contacts'
    // removal, which only the window can do.
    QPushButton* stay = nullptr;
    if (closeAfterBatch_) {
        box.button(QMessageBox::Ok)->setText(QStringLiteral("退出"));
        stay = box.addButton(QStringLiteral("返回窗口"), QMessageBox::RejectRole);
    }
    // Sending again as the editor stands would send every served contact its messages a second time.
    QPushButton* removeServed = nullptr;
    if (stop.where().served > 0)
        removeServed = box.addButton(QStringLiteral("删除已发送完毕的联系人"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    const bool removed = removeServed && box.clickedButton() == removeServed;
    if (removed)
        pakto::removeServedLines(*textEdit_contact_person_need_to_send, contactTextAtSend_, stop.where().served);
    return !removed && (!stay || box.clickedButton() != stay);
}

// The close asks nothing: whatever the answer, the batch has stopped already by the time a question
// could show, so the box after the stop is the one that tells the truth.
// On Windows the press on the close button takes the focus from the client, which may stop the batch
// and show its box before the close itself arrives: the window then goes once that box is answered.
void MainForm::closeEvent(QCloseEvent* event) {
    if (!runner_.running() && !tellingEnd_) {
        event->accept();
        return;
    }
    event->ignore();
    closeAfterBatch_ = true;
    if (runner_.running()) requestStop(pakto::StopSource::Closing);
}

void MainForm::showResults(const QString& text) {
    label_message->setText(text);
    // The label's own minimum height wins over its size hint in any layout, so the scroll area would
    // keep it at that height and clip the rest; the page under it grows with the text instead.
    scrollAreaWidgetContents_message->setMinimumHeight(label_message->sizeHint().height());
}
