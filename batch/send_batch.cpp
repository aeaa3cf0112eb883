#include "send_batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "batch_text.h"
#include "file_lines.h"
#include "internal_error.h"
#include "myfuction.h"
#include "window_name.h"

namespace pakto {

namespace {

// What goes out for one message: a file line's file, which no name goes before, or the outgoing text.
Pasted pastedFor(const QString& contact, const QString& message, bool addName) {
    if (const std::optional<QString> path = filePathOf(message)) return Pasted::file(nativePath(*path).toStdString());
    return outgoingText(contact, message, addName).toStdString();
}

// One contact's turn, built when its contact comes: a batch keeps no more than the turn under way,
// whatever its size, and its first step goes out without waiting for the turns after it.
myfuction::Turn turnOf(const Batch& batch, const QString& contact) {
    std::vector<Pasted> messages;
    messages.reserve(static_cast<std::size_t>(batch.messages.size()));
    for (const QString& message : batch.messages) messages.push_back(pastedFor(contact, message, batch.addName));
    return myfuction::steps::contact_turn(contact.toStdString(), messages);
}

// Counts the time left down by each step's fixed time as the executor finishes it.
class ProgressCounter : public StepObserver {
public:
    ProgressCounter(const Batch& batch, Duration total, BatchListener& listener) : listener_(listener) {
        now_.contacts = batch.contacts.size();
        now_.messages = batch.messages.size();
        now_.total = now_.left = total;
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

StopPoint stopPoint(AutomationContext& automation, int served, const std::optional<QString>& turn,
                    const std::optional<ProgressCounter>& progress) {
    return {served, turn, progress ? progress->sent() : 0, myfuction::paste_left_unsent(automation),
            progress ? progress->client() : QString()};
}

}  // namespace

// A turn's time is made of the choreography's fixed waits alone; its texts and files only go to the
// clipboard and take none, and a file's steps are a text's with a look at the file. So every contact's turn plans the
// time of the first one's list, and the whole batch that many times over, without a list built for each contact.
Duration plannedBatchDuration(const Batch& batch) {
    if (batch.contacts.isEmpty()) return Duration{0};
    return plannedDuration(turnOf(batch, batch.contacts.first()).steps) * batch.contacts.size();
}

void runBatch(AutomationContext& automation, const Batch& batch, BatchListener& listener, const StopRequest* stop) {
    int served = 0;
    std::optional<QString> turn;
    std::optional<ProgressCounter> progress;
    try {
        myfuction::check_ready(automation);
        progress.emplace(batch, plannedBatchDuration(batch), listener);
        progress->nameClient(windowName(myfuction::client_window(automation)));
        const myfuction::BatchScope scope(automation, &*progress, stop);
        for (const QString& contact : batch.contacts) {
            turn = contact;
            progress->startContact(served);
            myfuction::contact_turn(automation, turnOf(batch, contact), [&] { progress->messageSent(); });
            listener.served(successLine(contact));
            ++served;
            turn.reset();
        }
    } catch (const AutomationError& error) {
        throw BatchStopped(error, stopPoint(automation, served, turn, progress));
    } catch (const std::exception& error) {
        throw BatchStopped(internalError(error.what()), stopPoint(automation, served, turn, progress));
    } catch (...) {
        throw BatchStopped(internalError("an exception of no known type"),
                           stopPoint(automation, served, turn, progress));
    }
}

void runBatch(AutomationContext& automation, const Batch& batch, QStringList& successLog) {
    LogAppender appender(successLog);
    runBatch(automation, batch, appender);
}

}  // namespace pakto
