#pragma once
// One batch: for every contact, bring the client forward, open the contact's chat and send every
// message line, then log the contact as served.

#include <QString>
#include <QStringList>
#include <optional>

#include "automation_error.h"

namespace pakto {

struct Batch {
    QStringList contacts;
    QStringList messages;
    bool addName = false;
};

// How a batch that did not run through ended, in one value: why (the kind and the platform's detail),
// how many contacts were served before it, and whose turn it was, if the contacts had started: some
// of that contact's messages may have gone out.
class BatchStopped : public AutomationError {
public:
    BatchStopped(const AutomationError& cause, int served, std::optional<QString> interrupted)
        : AutomationError(cause), served_(served), interrupted_(std::move(interrupted)) {}
    int served() const { return served_; }
    const std::optional<QString>& interrupted() const { return interrupted_; }

private:
    int served_;
    std::optional<QString> interrupted_;
};

// First makes sure the desktop can take input at all, so that nothing is typed where typing cannot
// work. Appends one success line to `successLog` as each contact is done; throws BatchStopped when
// the batch stops, the log then holding every contact served before it.
void runBatch(const Batch& batch, QStringList& successLog);

}  // namespace pakto
