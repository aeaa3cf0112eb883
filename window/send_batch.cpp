#include "send_batch.h"

#include <algorithm>

#include "batch_text.h"
#include "myfuction.h"
#include "window_name.h"

namespace pakto {

namespace {

// Counts the time left down by each step's fixed time as the executor finishes it.
class ProgressCounter : public StepObserver {
public:
    ProgressCounter(const Batch& batch, BatchListener& listener) : listener_(listener) {
        now_.contacts = batch.contacts.size();
        now_.messages = batch.messages.size();
        now_.total = now_.left = plannedBatchDuration(batch);
    }

    void stepDone(Duration planned, Duration elapsed) override {
        now_.left = std::max(Duration{0}, now_.left - planned);
        now_.elapsed = elapsed;
        tell();
    }
    void startContact(int index) {
        now_.contact = index + 1;
        now_.sent = 0;
        tell();
    }
    void messageSent() { ++now_.sent; }
    void nameClient(const QString& client) { now_.client = client; }
    const QString& client() const { return now_.client; }
    int sent() const { return now_.sent; }

private:
    void tell() { listener_.progressed(now_); }

    BatchListener& listener_;
    BatchProgress now_;
};

void serve(const Batch& batch, const QString& contact, ProgressCounter& progress) {
    const myfuction::ContactTurn turn;
    myfuction::return_wechat_window();
    myfuction::wechat_search(contact.toStdString());
    for (const QString& message : batch.messages) {
        myfuction::wechat_send(outgoingText(contact, message, batch.addName).toStdString());
        progress.messageSent();
    }
}

class LogAppender : public BatchListener {
public:
    explicit LogAppender(QStringList& log) : log_(log) {}
    void served(const QString& line) override { log_ << line; }

private:
    QStringList& log_;
};

StopPoint stopPoint(int served, const std::optional<QString>& turn, const std::optional<ProgressCounter>& progress) {
    return {served, turn, progress ? progress->sent() : 0, myfuction::paste_left_unsent(),
            progress ? progress->client() : QString()};
}

}  // namespace

// Every contact's lists have the same steps whatever the texts, so the first contact's stand for all.
Duration plannedBatchDuration(const Batch& batch) {
    if (batch.contacts.isEmpty()) return Duration{0};
    const std::string contact = batch.contacts.first().toStdString();
    Duration perContact = myfuction::planned_duration(myfuction::steps::return_wechat_window()) +
                          myfuction::planned_duration(myfuction::steps::wechat_search(contact));
    for (const QString& message : batch.messages)
        perContact += myfuction::planned_duration(
            myfuction::steps::wechat_send(outgoingText(batch.contacts.first(), message, batch.addName).toStdString()));
    return perContact * batch.contacts.size();
}

void runBatch(const Batch& batch, BatchListener& listener, const StopRequest* stop) {
    int served = 0;
    std::optional<QString> turn;
    std::optional<ProgressCounter> progress;
    try {
        myfuction::check_ready();
        progress.emplace(batch, listener);
        progress->nameClient(windowName(myfuction::client_window()));
        const myfuction::BatchScope scope(&*progress, stop);
        for (const QString& contact : batch.contacts) {
            turn = contact;
            progress->startContact(served);
            serve(batch, contact, *progress);
            listener.served(successLine(contact));
            ++served;
            turn.reset();
        }
    } catch (const AutomationError& error) {
        throw BatchStopped(error, stopPoint(served, turn, progress));
    } catch (const std::exception& error) {
        throw BatchStopped(AutomationError(FailureKind::Platform, error.what()), stopPoint(served, turn, progress));
    }
}

void runBatch(const Batch& batch, QStringList& successLog) {
    LogAppender appender(successLog);
    runBatch(batch, appender);
}

}  // namespace pakto
