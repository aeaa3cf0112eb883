#include "send_batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "batch_text.h"
#include "myfuction.h"
#include "window_name.h"

namespace pakto {

namespace {

// Every contact's turn, in the batch's order: what the batch runs, and what its time is planned from.
std::vector<myfuction::Turn> turnsOf(const Batch& batch) {
    std::vector<myfuction::Turn> turns;
    turns.reserve(static_cast<std::size_t>(batch.contacts.size()));
    for (const QString& contact : batch.contacts) {
        std::vector<std::string> texts;
        for (const QString& message : batch.messages)
            texts.push_back(outgoingText(contact, message, batch.addName).toStdString());
        turns.push_back(myfuction::steps::contact_turn(contact.toStdString(), texts));
    }
    return turns;
}

Duration plannedDuration(const std::vector<myfuction::Turn>& turns) {
    Duration total{0};
    for (const myfuction::Turn& turn : turns) total += plannedDuration(turn.steps);
    return total;
}

// Counts the time left down by each step's fixed time as the executor finishes it.
class ProgressCounter : public StepObserver {
public:
    ProgressCounter(const Batch& batch, const std::vector<myfuction::Turn>& turns, BatchListener& listener)
        : listener_(listener) {
        now_.contacts = batch.contacts.size();
        now_.messages = batch.messages.size();
        now_.total = now_.left = plannedDuration(turns);
    }

    void stepDone(Duration planned, Duration elapsed) override {
        now_.left = std::max(Duration{0}, now_.left - planned);
        now_.elapsed = elapsed;
        now_.waitingForPasteRead = false;
        tell();
    }
    void waitingForPasteRead(Duration elapsed) override {
        now_.elapsed = elapsed;
        now_.waitingForPasteRead = true;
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

Duration plannedBatchDuration(const Batch& batch) { return plannedDuration(turnsOf(batch)); }

void runBatch(const Batch& batch, BatchListener& listener, const StopRequest* stop) {
    int served = 0;
    std::optional<QString> turn;
    std::optional<ProgressCounter> progress;
    try {
        myfuction::check_ready();
        const std::vector<myfuction::Turn> turns = turnsOf(batch);
        progress.emplace(batch, turns, listener);
        progress->nameClient(windowName(myfuction::client_window()));
        const myfuction::BatchScope scope(&*progress, stop);
        for (const QString& contact : batch.contacts) {
            turn = contact;
            progress->startContact(served);
            myfuction::contact_turn(turns[static_cast<std::size_t>(served)], [&] { progress->messageSent(); });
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
