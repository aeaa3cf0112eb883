#pragma once
// One batch: for every contact, bring the client forward, open the contact's chat and send every
// message line, then log the contact as served.

#include <QStringList>

namespace pakto {

struct Batch {
    QStringList contacts;
    QStringList messages;
    bool addName = false;
};

// Appends one success line to `successLog` as each contact is done, so that when an operation throws
// (pakto::AutomationError) the log already holds every contact served before it.
void runBatch(const Batch& batch, QStringList& successLog);

}  // namespace pakto
