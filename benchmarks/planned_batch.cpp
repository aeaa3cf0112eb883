#include "planned_batch.h"

#include <chrono>

#include "send_batch.h"

namespace pakto::bench {

namespace {

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines) out << QString::fromStdString(line);
    return out;
}

}  // namespace

// As the window plans it; no name goes before the messages here.
double plannedSeconds(const std::vector<std::string>& contacts, const std::vector<std::string>& messages) {
    const Duration planned = plannedBatchDuration({toQt(contacts), toQt(messages), false});
    return std::chrono::duration<double>(planned).count();
}

}  // namespace pakto::bench
