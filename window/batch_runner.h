#pragma once
// Runs one batch at a time on a thread of its own, so that the window's thread keeps its event loop
// for the whole batch: it repaints, answers the window manager and hears the user's stop. The worker
// touches no Qt object. What it reports is kept in a mailbox and handed to this object's thread by one
// queued call at a time, however fast the steps come; the end of the batch comes last, after the
// worker has finished. The progress is handed over only when it is wanted, so that the window's
// thread wakes for it as often as it shows it, not at every step.

#include <QObject>
#include <QStringList>
#include <mutex>
#include <optional>
#include <thread>

#include "automation_context.h"
#include "send_batch.h"
#include "stop_request.h"

namespace pakto {

class BatchRunner : public QObject {
    Q_OBJECT

public:
    // Every batch runs in `automation`, which outlives the runner: on the worker's thread while it
    // runs, and on this object's thread only while none does.
    explicit BatchRunner(AutomationContext& automation, QObject* parent = nullptr)
        : QObject(parent), automation_(automation) {}
    // A batch still running when the runner goes is stopped and waited for.
    ~BatchRunner() override;

    // Starts the batch on a new thread; only when none is running.
    void start(const Batch& batch);
    bool running() const { return worker_.joinable(); }
    // The running batch stops before its next step; nothing happens when none runs.
    void requestStop(StopSource source) { stop_.request(source); }
    // Whether the running batch was asked to stop and has not got there yet; safe from any thread.
    bool stopRequested() const { return stop_.requested().has_value(); }
    // Stops the running batch and waits for its thread, for a window about to close. Its end is then
    // never reported.
    void stopAndWait(StopSource source);
    // Stops the running batch, waits for its thread and reports its end before it returns, for a
    // desktop that is ending and may not wait for the event loop.
    void stopAndReport(StopSource source);
    // The next progress is handed over as soon as there is one, or at once when one is waiting; until
    // then it waits in the mailbox, with only its latest kept. Each batch's first progress is wanted.
    void wantProgress();

signals:
    // On this object's thread, in order: the latest progress, the contacts served since the last report,
    // and last the end (nothing when the batch ran through).
    void progressed(const pakto::BatchProgress& progress);
    void served(const QStringList& successLines);
    void finished(const std::optional<pakto::BatchStopped>& stop);

private:
    class Mailbox;
    void work(const Batch& batch);
    void post(bool last);
    void deliver();
    void report(bool takeEnd);

    AutomationContext& automation_;
    std::thread worker_;
    StopRequest stop_;
    std::mutex mutex_;
    // Guarded by mutex_.
    bool deliveryPosted_ = false;
    bool progressWanted_ = true;
    std::optional<BatchProgress> progress_;
    QStringList served_;
    std::optional<std::optional<BatchStopped>> end_;
};

}  // namespace pakto
