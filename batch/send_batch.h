#pragma once
// One batch: for every contact, bring the client forward, open the contact's chat and send every
// message line, then log the contact as served. It runs on whatever thread calls it and touches no Qt
// object: what it has to tell goes to a listener, on that same thread.

#include <QString>
#include <QStringList>
#include <optional>

#include "automation_context.h"
#include "automation_error.h"
#include "batch_text.h"
#include "clock.h"
#include "pasted.h"
#include "stop_request.h"

namespace pakto {

struct Batch {
    TextLines contacts;
    // Each a text or a file line (file_lines.h), which sends its file with no name before it.
    TextLines messages;
    bool addName = false;
};

// Where a batch is, after each step. The time left is the sum of the fixed waits of the steps still
// to come, so it is exact, not an estimate.
struct BatchProgress {
    int contact = 0;  // whose turn it is, counted from 1
    int contacts = 0;
    int sent = 0;  // that contact's messages whose send key went out
    int messages = 0;
    Duration elapsed{0};
    Duration left{0};
    Duration total{0};
    QString client;  // the client window's program, as named before the first click; empty before
    // The batch is held until the client reads the text just pasted; the time left stays while it
    // waits, the time used runs on.
    bool waitingForPasteRead = false;
};

// Where a batch that did not run through stopped: how many contacts were served before it, whose
// turn it was, if the contacts had started, how many of that contact's messages had gone out
// (Ctrl+Enter pressed), what was left pasted into the client unsent, a text or a file, and which
// program received the keys.
struct StopPoint {
    int served = 0;
    std::optional<QString> interrupted;
    int sentOfInterrupted = 0;
    std::optional<Pasted> pasteLeftUnsent;
    QString client;  // the program that received the keys; empty when none had been named yet
};

// How a batch that did not run through ended, in one value: why (the kind, its data and the platform's
// detail) and where.
class BatchStopped : public AutomationError {
public:
    BatchStopped(const AutomationError& cause, StopPoint where) : AutomationError(cause), where_(std::move(where)) {}
    const StopPoint& where() const { return where_; }

private:
    StopPoint where_;
};

class BatchListener {
public:
    virtual ~BatchListener() = default;
    virtual void progressed(const BatchProgress&) {}
    // A contact was served completely; `successLine` is its line of the log.
    virtual void served(const QString& successLine) = 0;
};

// Runs the batch in `automation`, on the thread that calls it, which is the only one using that
// context meanwhile. First makes sure the desktop can take input at all, so that nothing is typed where
// typing cannot work. Tells the listener of every step and every contact served; throws BatchStopped
// when the batch stops, by itself or because `stop` (may be null) was requested.
void runBatch(AutomationContext& automation, const Batch& batch, BatchListener& listener,
              const StopRequest* stop = nullptr);
// The same, appending one success line to `successLog` as each contact is done.
void runBatch(AutomationContext& automation, const Batch& batch, QStringList& successLog);

// The fixed time of a whole batch, from the very lists its contacts' turns run.
Duration plannedBatchDuration(const Batch& batch);

}  // namespace pakto
