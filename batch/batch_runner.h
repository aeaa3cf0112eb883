#pragma once
// Runs one batch at a time on a thread of its own, so that the window's thread keeps its event loop
// for the whole batch: it repaints, answers the window manager and hears the user's stop. The worker
// touches no Qt object. It is one thread for every batch, made once the window's event loop runs and
// then asleep until a batch comes: what a new thread sets up at its first input call (under Wine, a
// connection of its own to the X server) is done before the first Send, and once. What it reports is kept in a mailbox
// and handed to this object's thread by one queued call at a time, however fast the steps come; the end of the batch
// comes last, after the worker has finished. The progress is handed over only when it is wanted, so that the window's
// thread wakes for it as often as it shows it, not at every step.

#include <QObject>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "automation_context.h"
#include "batch_start.h"
#include "send_batch.h"
#include "stop_request.h"

namespace pakto {

class BatchRunner : public QObject {
    Q_OBJECT

public:
    // Every batch runs in `automation`, which outlives the runner: on the worker's thread while it
    // runs, and on this object's thread only while none does.
    explicit BatchRunner(AutomationContext& automation, QObject* parent = nullptr);
    // A batch still running when the runner goes is stopped and waited for, and the worker ended.
    ~BatchRunner() override;

    // Hands the batch to the worker; only when none is running. The user's stops count from `startedBy`,
    // the input that started it, however late this is called.
    void start(const Batch& batch, const BatchStart& startedBy);
    // From start until the batch's end is reported, or waited for by stopAndWait.
    bool running() const { return running_; }
    // The running batch stops before its next step; nothing happens when none runs.
    void requestStop(StopSource source) { stop_.request(source); }
    // Whether the running batch was asked to stop and has not got there yet; safe from any thread.
    bool stopRequested() const { return stop_.requested().has_value(); }
    // Stops the running batch and waits for its thread, for a window about to close. Its end is then
    // never reported.
    void stopAndWait(StopSource source);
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
    void makeWorker();
    void serve();
    void work(const Batch& batch);
    // Waits until the worker has left the batch it was given.
    void waitForWorker();
    void post(bool last);
    void deliver();
    void report(bool takeEnd);

    AutomationContext& automation_;
    std::thread worker_;
    StopRequest stop_;
    bool running_ = false;  // the window's thread's only
    std::mutex mutex_;
    std::condition_variable batchGiven_;
    std::condition_variable batchLeft_;
    // Guarded by mutex_.
    std::optional<Batch> given_;
    bool working_ = false;  // from start until the worker has left the batch
    bool quitting_ = false;
    bool deliveryPosted_ = false;
    bool progressWanted_ = true;
    std::optional<BatchProgress> progress_;
    QStringList served_;
    std::optional<std::optional<BatchStopped>> end_;
};

}  // namespace pakto
