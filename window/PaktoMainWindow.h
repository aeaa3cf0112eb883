#pragma once
// The tool's one window: the form, the Send handler, the batch's progress and its stop, and the
// success log of the whole process. The file is named PaktoMainWindow, not for MainForm, as the
// window's chief file beside its form Pakto.ui: the one a reader of the window opens first.

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <optional>

#include "automation_context.h"
#include "batch_runner.h"
#include "desktop_ending.h"
#include "batch_start.h"
#include "preview_runner.h"
#include "request_checks.h"
#include "send_batch.h"
#include "shutdown_reason.h"
#include "taskbar_progress.h"
#include "ui_Pakto.h"

class MainForm : public QMainWindow, public Ui_MainWindow {
    Q_OBJECT

public:
    // Every batch of this window runs in `automation`, made over the desktop before the window and
    // outliving it.
    explicit MainForm(pakto::AutomationContext& automation, QWidget* parent = nullptr);

    // The Send handler: checks the request and starts the batch on its own thread; the window stays
    // alive meanwhile, with the request's inputs disabled until the batch has ended.
    void Call_send();
    bool batchRunning() const { return runner_.running(); }
    // An edit's preview has not reached the status bar yet.
    bool previewPending() const { return previewTimer_.isActive() || preview_.busy(); }
    // Safe from any thread.
    bool stopRequested() const { return runner_.stopRequested(); }

    // The desktop is ending: a running batch stops before its next key and lets go of everything it
    // holds before this returns, and the terminal is told where it stopped and who was served. When
    // the process does not end with it (the session only asks), the box follows once the question is
    // answered. True when a batch was cut short.
    bool stopForDesktopEnd(const pakto::DesktopEnd& end);

    // Pakto was started again on this desktop. Idle, the window (or its open box) comes forward and
    // takes the focus; while a batch sends, taking the focus from the client would stop it, so the
    // taskbar asks for attention instead.
    void answerSecondStart();

    // One line per contact served since start-up, oldest first; never cleared.
    QStringList message_box;

signals:
    // A batch has ended and its box, if any, was closed.
    void batchEnded();

protected:
    // Closing during a batch stops it at once (the click on the window has taken the focus from the
    // client anyway); the window goes once the batch's box has said who was served, unless the user
    // chooses to stay.
    void closeEvent(QCloseEvent* event) override;
    // The window has no status tips, yet a menu's entries send empty ones as the pointer passes, which
    // would wipe the bar's preview or progress; they are dropped.
    bool event(QEvent* event) override;
    // A press of the mouse anywhere in the window during a batch, but on the stop button, which is a
    // stop of its own: the user's click on the tool's window stops the batch at once, before the click
    // has taken the focus from the client, and even before the batch's first step, when the window
    // still holds the focus from the click on Send. Every click and key notes its time on the way.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    pakto::SendRequest readRequest() const;
    void showWarning(const QString& text);
    // The request's warning; a contact listed twice may have its later copies removed from there.
    // True when the user says two lines alike only in width or case are two people, to be sent as typed.
    bool refuse(const pakto::SendRequest& request, const QString& warning);
    void setRequestEditable(bool editable);
    void requestStop(pakto::StopSource source);
    void takeProgress(const pakto::BatchProgress& progress);
    void showProgress();
    void addServed(const QStringList& lines);
    void endBatch(const std::optional<pakto::BatchStopped>& stop);
    void stopAnsweringTheBatchsThread();
    void tellEnd(const std::optional<pakto::BatchStopped>& stop);
    void tellEndInBox(const std::optional<pakto::BatchStopped>& stop);
    // Whether the user chose to leave: only asked when the stop came from closing the window.
    bool showFailure(const pakto::BatchStopped& stop);
    std::uintptr_t nativeWindow() const;
    void keepNewestResultsInView();
    void makeResultsCopyable();
    // The status bar says what Send would do, kept current as the request is edited.
    void previewWhileEditing();
    void showPreview();
    void showResults(const QString& text);

    pakto::BatchRunner runner_;
    pakto::TaskbarProgress taskbar_;
    pakto::ShutdownReason shutdownReason_;
    QString title_;
    // The batch running or just ended, and the contact editor's text it was read from.
    pakto::Batch batch_;
    QString contactTextAtSend_;
    pakto::BatchProgress progress_;
    // A second after a progress was shown, the runner is asked for the next: the batch's progress is
    // shown about once a second, always the latest, where a repaint at every step would cost more
    // than the window's thread needs for anything else during a batch.
    QTimer progressPace_;
    // Edits that come in one burst (a paste, keys queued while the window was busy) are previewed once.
    QTimer previewTimer_;
    pakto::PreviewRunner preview_;
    // The user closed the window during the batch: it goes once the batch has ended and been told.
    bool closeAfterBatch_ = false;
    // A batch's end is being told (its box is up).
    bool tellingEnd_ = false;
    // The desktop's end that is stopping the batch.
    std::optional<pakto::DesktopEnd> desktopEnd_;
    bool cutShortByDesktopEnd_ = false;
    // The last click or key that reached the application, with the platform's time of it: inside
    // Call_send, the one that pressed Send, from which the user's stops count.
    pakto::BatchStart lastInput_;
    // The one that pressed Send for the batch running or just ended.
    pakto::BatchStart sentBy_;
};
