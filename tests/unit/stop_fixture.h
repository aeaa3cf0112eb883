#pragma once
// What the tests of a batch's stops share: a two-contact batch and how it stopped.

#include <QString>
#include <QStringList>
#include <optional>

#include "automation_context.h"
#include "send_batch.h"
#include "stop_request.h"

namespace pakto::test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

inline const Batch kBatch{{u("A"), u("B")}, {u("m1")}, false};

// A listener that only takes the log lines.
struct LogOnly : BatchListener {
    void served(const QString&) override {}
};

// How the batch stopped; nothing when it ran through.
inline std::optional<BatchStopped> stopOf(AutomationContext& automation, const Batch& batch, QStringList& log) {
    try {
        runBatch(automation, batch, log);
    } catch (const BatchStopped& stop) {
        return stop;
    }
    return std::nullopt;
}

// The same, with the request to stop that the window's button and a close fill in.
inline std::optional<BatchStopped> stopOf(AutomationContext& automation, const Batch& batch,
                                          const StopRequest& request) {
    LogOnly listener;
    try {
        runBatch(automation, batch, listener, &request);
    } catch (const BatchStopped& stop) {
        return stop;
    }
    return std::nullopt;
}

}  // namespace pakto::test
