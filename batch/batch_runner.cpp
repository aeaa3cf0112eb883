#include "batch_runner.h"

#include <QMetaObject>
#include <QTimer>

#include <utility>

#include "crash_release.h"
#include "input_thread.h"
#include "internal_error.h"
#include "myfuction.h"

namespace pakto {

// The listener on the worker's side: it only fills the mailbox.
class BatchRunner::Mailbox : public BatchListener {
public:
    explicit Mailbox(BatchRunner& runner) : runner_(runner) {}
    void progressed(const BatchProgress& progress) override {
        {
            std::lock_guard<std::mutex> lock(runner_.mutex_);
            runner_.progress_ = progress;
            if (!std::exchange(runner_.progressWanted_, false)) return;
        }
        runner_.post(false);
    }
    void served(const QString& successLine) override {
        ++servedCount_;
        {
            std::lock_guard<std::mutex> lock(runner_.mutex_);
            runner_.served_ << successLine;
        }
        runner_.post(false);
    }
    // The contacts served so far in this batch, for an end that runBatch could not say itself.
    int servedCount() const { return servedCount_; }

private:
    BatchRunner& runner_;
    int servedCount_ = 0;
};

// The worker is made once the event loop runs, so that its making costs the window's start nothing.
BatchRunner::BatchRunner(AutomationContext& automation, QObject* parent) : QObject(parent), automation_(automation) {
    QTimer::singleShot(0, this, [this] { makeWorker(); });
}

BatchRunner::~BatchRunner() {
    stopAndWait(StopSource::Closing);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    batchGiven_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void BatchRunner::makeWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { serve(); });
}

// Asleep between batches: nothing but the next batch or the runner's end wakes it.
void BatchRunner::serve() {
    prepareThreadForInput();
    prepareThreadForCrash();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        batchGiven_.wait(lock, [this] { return given_ || quitting_; });
        if (!given_) return;
        const Batch batch = *std::exchange(given_, std::nullopt);
        lock.unlock();
        work(batch);
        lock.lock();
        working_ = false;
        batchLeft_.notify_all();
    }
}

void BatchRunner::start(const Batch& batch, const BatchStart& startedBy) {
    if (running()) return;
    makeWorker();
    stop_.clear();
    end_.reset();
    // The worker has left the last batch and has not been given the next, so the automation is free
    // to be used from here, once.
    myfuction::listen_for_escape(automation_, startedBy);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progressWanted_ = true;
        given_ = batch;
        working_ = true;
    }
    running_ = true;
    batchGiven_.notify_one();
}

void BatchRunner::waitForWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    batchLeft_.wait(lock, [this] { return !working_; });
}

void BatchRunner::stopAndWait(StopSource source) {
    if (!running()) return;
    stop_.request(source);
    waitForWorker();
    running_ = false;
}

// Asked on this object's thread, so a progress that waits is handed over here, with no call queued to
// the thread itself: under Wine each queued call costs the window's thread a wake-up and a timer.
void BatchRunner::wantProgress() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!progress_) {
            progressWanted_ = true;
            return;
        }
    }
    report(false);
}

void BatchRunner::work(const Batch& batch) {
    Mailbox mailbox(*this);
    std::optional<BatchStopped> stop;
    try {
        runBatch(automation_, batch, mailbox, &stop_);
    } catch (const BatchStopped& stopped) {
        stop = stopped;
    } catch (...) {
        // runBatch turns every exception into its stop; one that still leaves it (memory run out while
        // it made that stop) ends the batch here, with nothing left held and the internal error's box.
        automation_.held().releaseAll();
        stop.emplace(internalError("an exception left the batch"),
                     StopPoint{mailbox.servedCount(), {}, 0, std::nullopt, {}});
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = stop;
    }
    post(true);
}

// One queued call is under way at a time: whatever comes meanwhile waits in the mailbox for it. The
// end is always posted, so that it follows every report before it.
void BatchRunner::post(bool last) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (deliveryPosted_ && !last) return;
        deliveryPosted_ = true;
    }
    QMetaObject::invokeMethod(
        this, [this] { deliver(); }, Qt::QueuedConnection);
}

void BatchRunner::deliver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliveryPosted_ = false;
    }
    report(running());
}

// The end is taken with `takeEnd`: not after stopAndWait, which waited for the worker to keep its end
// unreported.
void BatchRunner::report(bool takeEnd) {
    std::optional<BatchProgress> progress;
    QStringList lines;
    std::optional<std::optional<BatchStopped>> end;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progress.swap(progress_);
        lines.swap(served_);
        if (end_ && takeEnd) end.swap(end_);
    }
    if (progress) emit progressed(*progress);
    if (!lines.isEmpty()) emit served(lines);
    if (!end) return;
    // It has posted its end: it is leaving the batch, with nothing left to do in it.
    waitForWorker();
    running_ = false;
    emit finished(*end);
}

}  // namespace pakto
