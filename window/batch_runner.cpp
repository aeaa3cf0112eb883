#include "batch_runner.h"

#include <QMetaObject>

#include <utility>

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
        {
            std::lock_guard<std::mutex> lock(runner_.mutex_);
            runner_.served_ << successLine;
        }
        runner_.post(false);
    }

private:
    BatchRunner& runner_;
};

BatchRunner::~BatchRunner() { stopAndWait(StopSource::Closing); }

void BatchRunner::start(const Batch& batch) {
    if (running()) return;
    stop_.clear();
    end_.reset();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progressWanted_ = true;
    }
    // The last batch's thread has been joined and the next one is not yet made, so the automation is
    // free to be used from here, once.
    myfuction::listen_for_escape(automation_);
    worker_ = std::thread([this, batch] { work(batch); });
}

void BatchRunner::stopAndWait(StopSource source) {
    if (!running()) return;
    stop_.request(source);
    worker_.join();
}

void BatchRunner::stopAndReport(StopSource source) {
    if (!running()) return;
    stop_.request(source);
    worker_.join();
    report(true);
}

void BatchRunner::wantProgress() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!progress_) {
            progressWanted_ = true;
            return;
        }
    }
    post(false);
}

void BatchRunner::work(const Batch& batch) {
    Mailbox mailbox(*this);
    std::optional<BatchStopped> stop;
    try {
        runBatch(automation_, batch, mailbox, &stop_);
    } catch (const BatchStopped& stopped) {
        stop = stopped;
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

void BatchRunner::deliver() { report(worker_.joinable()); }

// The end is taken with `takeEnd`: not after stopAndWait, which waited for the worker to keep its end
// unreported.
void BatchRunner::report(bool takeEnd) {
    std::optional<BatchProgress> progress;
    QStringList lines;
    std::optional<std::optional<BatchStopped>> end;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        deliveryPosted_ = false;
        progress.swap(progress_);
        lines.swap(served_);
        if (end_ && takeEnd) end.swap(end_);
    }
    if (progress) emit progressed(*progress);
    if (!lines.isEmpty()) emit served(lines);
    if (!end) return;
    if (worker_.joinable()) worker_.join();  // it has posted its end: nothing is left for it to do
    emit finished(*end);
}

}  // namespace pakto
