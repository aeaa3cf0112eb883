#include "planned_batch.h"

#include <chrono>

#include "myfuction.h"

namespace pakto::bench {

double plannedSeconds(const std::vector<std::string>& contacts, const std::vector<std::string>& messages) {
    Duration total{0};
    for (const std::string& contact : contacts)
        total += plannedDuration(myfuction::steps::contact_turn(contact, messages).steps);
    return std::chrono::duration<double>(total).count();
}

}  // namespace pakto::bench
