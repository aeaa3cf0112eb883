#pragma once
// The sum of the fixed waits of a batch, as the window plans it from the lists it runs: what each
// benchmark's wall time is set against.

#include <string>
#include <vector>

namespace pakto::bench {

// In seconds, for every contact's turn with every message.
double plannedSeconds(const std::vector<std::string>& contacts, const std::vector<std::string>& messages);

}  // namespace pakto::bench
