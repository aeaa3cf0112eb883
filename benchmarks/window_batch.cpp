#include "window_batch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>
#include <thread>
#include <variant>

#include "PaktoMainWindow.h"
#include "batch_text.h"
#include "box_watch.h"
#include "escape_tap.h"
#include "myfuction.h"
#include "process_usage.h"
#include "send_batch.h"

namespace pakto::bench {

namespace {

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

// A warning or failure box would wait for a person forever; its text is taken and it is closed as it
// shows. The harness hears of it from the box's own show event rather than looking on the window's
// thread every so often, so that its looks are not in the tool's processor time.
class MessageBoxCloser : public QObject {
public:
    explicit MessageBoxCloser(QString& text) : QObject(qApp), text_(text) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            // Closed once its own loop runs: a box closed inside its show would leave that loop waiting.
            QTimer::singleShot(0, box, [this, box] {
                text_ = box->text();
                box->done(QMessageBox::Ok);
            });
        }
        return false;
    }

private:
    QString& text_;
};

void closeMessageBoxesInto(QString& text) { new MessageBoxCloser(text); }

// The window where the user keeps it, filled in, with every box it shows taken into `failure`.
void openFilledIn(MainForm& form, const QString& contactsText, const QString& messagesText, QString& failure) {
    placeOnRightHalf(form);
    showAndWaitUntilExposed(form);
    fillIn(form, contactsText, messagesText);
    closeMessageBoxesInto(failure);
}

}  // namespace

std::optional<BatchFigures> runBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             QString& failure) {
    MainForm form(automation);
    openFilledIn(form, contactsText, messagesText, failure);

    BatchFigures f;
    f.contacts = splitLines(contactsText).size();
    f.messages = splitLines(messagesText).size();
    // As the window plans it; no name goes before the messages here.
    f.plannedSeconds =
        std::chrono::duration<double>(plannedBatchDuration({splitLines(contactsText), splitLines(messagesText), false}))
            .count();
    f.residentBeforeMiB = residentMiB();
    desktop.clear();
    // The batch runs on its own thread; the window's thread shows its progress meanwhile, and both
    // are in the figures.
    double cpuBefore = 0, threadCpuBefore = 0;
    std::chrono::steady_clock::time_point start;
    QObject::connect(&form, &MainForm::batchEnded, &form, [&] {
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.cpuSeconds = cpuSeconds() - cpuBefore;
        f.windowThreadCpuSeconds = cpuSecondsOfThisThread() - threadCpuBefore;
        QApplication::quit();
    });
    int statusUpdates = 0;
    QObject::connect(form.statusBar(), &QStatusBar::messageChanged, &form, [&] { ++statusUpdates; });
    QTimer::singleShot(0, &form, [&] {
        cpuBefore = cpuSeconds();
        threadCpuBefore = cpuSecondsOfThisThread();
        start = std::chrono::steady_clock::now();
        form.Call_send();
        if (!form.batchRunning()) QApplication::quit();  // refused before it started
    });
    QApplication::exec();
    f.statusUpdates = statusUpdates;
    f.peakResidentMiB = peakResidentMiB();
    f.privateResidentMiB = privateResidentMiB();
    f.calls = desktop.calls();
    f.batchThreadCpuSeconds = desktop.callerCpuSeconds();
    if (form.message_box.size() != f.contacts && failure.isEmpty())
        failure = QStringLiteral("%1 of %2 contacts served").arg(form.message_box.size()).arg(f.contacts);
    if (!failure.isEmpty()) return std::nullopt;
    return f;
}

namespace {

double msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// From the desktop's record: what the tool pressed and released after the tap, and whether it held
// anything at the tap or at the end.
void readStop(const std::vector<CallRecord>& calls, std::chrono::steady_clock::time_point tap, StopFigures& f) {
    int down = 0;
    bool counted = false;
    for (const CallRecord& call : calls) {
        const bool press = call.kind == CallKind::PressKey || call.kind == CallKind::PressLeftButton;
        const bool release = call.kind == CallKind::ReleaseKey || call.kind == CallKind::ReleaseLeftButton;
        if (!press && !release) continue;
        if (call.start >= tap && !counted) {
            f.insideAChord = down > 0;
            counted = true;
        }
        if (call.start >= tap) {
            double& last = press ? f.lastPressAfterMs : f.lastReleaseAfterMs;
            last = std::max(last, msBetween(tap, call.start));
        }
        down += press ? 1 : -1;
    }
    if (!counted) f.insideAChord = down > 0;
    f.heldAfter = down > 0;
}

}  // namespace

namespace {

struct StopMoments {
    std::chrono::steady_clock::time_point send, stop;
};

// Clicks Send, and `after` the click the user's own thread stops the batch with `stopNow`, which gives
// the moment of the stop; returns once the batch has ended and its box has been taken.
StopMoments sendAndStop(MainForm& form, std::chrono::milliseconds after,
                        const std::function<std::chrono::steady_clock::time_point()>& stopNow) {
    StopMoments at;
    std::thread user;
    QObject::connect(&form, &MainForm::batchEnded, &form, [] { QApplication::quit(); });
    QTimer::singleShot(0, &form, [&] {
        at.send = std::chrono::steady_clock::now();
        form.Call_send();
        if (!form.batchRunning()) QApplication::quit();
        user = std::thread([&] {
            std::this_thread::sleep_until(at.send + after);
            at.stop = stopNow();
        });
    });
    QApplication::exec();
    if (user.joinable()) user.join();
    return at;
}

}  // namespace

std::optional<StopFigures> stopBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             std::chrono::milliseconds after, QString& failure) {
    MainForm form(automation);
    openFilledIn(form, contactsText, messagesText, failure);
    desktop.clear();
    const StopMoments at = sendAndStop(form, after, tapEscapeOnTheDisplay);
    if (!failure.contains(QStringLiteral("Esc"))) {
        if (failure.isEmpty()) failure = QStringLiteral("the batch was not stopped by the tap");
        return std::nullopt;
    }
    StopFigures f;
    f.stopAtMs = msBetween(at.send, at.stop);
    readStop(desktop.calls(), at.stop, f);
    return f;
}

namespace {

QPoint middleOf(const QWidget& widget) { return widget.mapToGlobal(widget.rect().center()); }

// The sentence the box adds when the stop came while the client had not yet read the paste.
bool saysAwaitingRead(const QString& box) { return box.contains(QStringLiteral("还没有读取刚粘贴的文字")); }

}  // namespace

std::optional<BoxFigures> boxAfterStopInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                               const QString& contactsText, const QString& messagesText, StopBy by,
                                               std::chrono::milliseconds after, QString& failure) {
    MainForm form(automation);
    openFilledIn(form, contactsText, messagesText, failure);
    // Where the user's hand goes, read from the window as it stands; the contact editor is disabled
    // during the batch, and a press on it still reaches the window.
    const QPoint target = middleOf(by == StopBy::StopButton ? static_cast<QWidget&>(*form.btn_stop)
                                                            : *form.textEdit_contact_person_need_to_send);
    MapWatch maps;
    desktop.clear();
    const StopMoments at = sendAndStop(form, after, [&] {
        return by == StopBy::Escape ? tapEscapeOnTheDisplay() : clickOnTheDisplay(target.x(), target.y());
    });
    if (failure.isEmpty()) {
        failure = QStringLiteral("the batch ended without a box");
        return std::nullopt;
    }
    const auto mapped = maps.firstMapAfter(at.stop, std::chrono::milliseconds(2000));
    if (!mapped) {
        failure = QStringLiteral("no window was mapped after the stop: ") + failure;
        return std::nullopt;
    }
    BoxFigures f;
    f.stopAtMs = msBetween(at.send, at.stop);
    f.boxAfterMs = msBetween(at.stop, *mapped);
    StopFigures held;
    readStop(desktop.calls(), at.stop, held);
    f.insideAChord = held.insideAChord;
    f.awaitingRead = saysAwaitingRead(failure);
    failure.clear();
    return f;
}

namespace {

// The editors lay a long text out in the background, a piece at a time, for seconds after it was pasted:
// the user clicks Send once the window has settled, and the layout's memory is the editors', not the
// batch's.
void settle(MainForm& form) {
    for (QTextEdit* editor : {form.textEdit_contact_person_need_to_send, form.textEdit_message_need_to_send})
        editor->document()->documentLayout()->documentSize();  // lays the whole text out now
    QElapsedTimer timer;
    timer.start();
    double before = residentMiB();
    for (qint64 still = 0; timer.elapsed() < 60000;) {
        QApplication::processEvents(QEventLoop::AllEvents, 100);
        const double now = residentMiB();
        still = now - before < 0.05 ? still + 1 : 0;
        before = now;
        if (still >= 5) return;
    }
}

bool reachesTheClient(CallKind kind) {
    return kind == CallKind::MovePointer || kind == CallKind::PressLeftButton || kind == CallKind::PressKey ||
           kind == CallKind::SetClipboardText || kind == CallKind::SetClipboardFile;
}

// The choreography's own waits before its first event: the opening waits before the glide.
double firstWaitMs() {
    Duration before{0};
    for (const Step& step : myfuction::steps::return_wechat_window()) {
        if (!std::holds_alternative<Wait>(step)) break;
        before += plannedDuration(step);
    }
    return std::chrono::duration<double, std::milli>(before).count();
}

}  // namespace

std::optional<SizeFigures> sizeBatchInWindow(AutomationContext& automation, TimedDesktop& desktop,
                                             const QString& contactsText, const QString& messagesText,
                                             QString& failure) {
    MainForm form(automation);
    openFilledIn(form, contactsText, messagesText, failure);
    settle(form);
    SizeFigures f;
    f.residentBeforeMiB = residentMiB();
    f.privateBeforeMiB = privateResidentMiB();
    f.choreographyFirstWaitMs = firstWaitMs();
    desktop.clear();
    std::chrono::steady_clock::time_point start;
    QObject::connect(&form, &MainForm::batchEnded, &form, [] { QApplication::quit(); });
    // The memory is sampled on the window's thread, every few milliseconds, while the batch runs; the
    // batch is stopped as its first contact is served.
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &form, [&] {
        // Not the box that tells of the stop: it comes once the batch has ended.
        if (!form.batchRunning()) return sampler.stop();
        f.residentWhileSendingMiB = std::max(f.residentWhileSendingMiB, residentMiB());
        f.privateWhileSendingMiB = std::max(f.privateWhileSendingMiB, privateResidentMiB());
        if (!form.message_box.isEmpty() && form.btn_stop->isEnabled()) form.btn_stop->click();
    });
    QTimer::singleShot(0, &form, [&] {
        start = std::chrono::steady_clock::now();
        form.Call_send();
        f.residentWhileSendingMiB = residentMiB();
        f.privateWhileSendingMiB = privateResidentMiB();
        if (!form.batchRunning()) QApplication::quit();
        sampler.start(5);
    });
    QApplication::exec();
    const std::vector<CallRecord>& calls = desktop.calls();
    const auto first =
        std::find_if(calls.begin(), calls.end(), [](const CallRecord& c) { return reachesTheClient(c.kind); });
    if (first == calls.end()) {
        if (failure.isEmpty()) failure = QStringLiteral("nothing reached the client");
        return std::nullopt;
    }
    f.firstEventAfterMs = msBetween(start, first->start);
    if (!failure.contains(QStringLiteral("停止发送"))) {
        if (failure.isEmpty()) failure = QStringLiteral("the batch was not stopped by the button");
        return std::nullopt;
    }
    return f;
}

EmptyWindowMemory emptyWindowMemory() {
    QMainWindow window;
    placeOnRightHalf(window);
    showAndWaitUntilExposed(window);
    return {peakResidentMiB(), privateResidentMiB()};
}

}  // namespace pakto::bench
