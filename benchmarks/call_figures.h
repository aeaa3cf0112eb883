#pragma once
// What the noted calls of a batch say: how far each wait overslept, how long each whole input
// operation (a glide and its click, a key chord) took against the waits inside it, and which calls
// other than waits made up the rest of the batch's time.

#include <map>
#include <string>
#include <vector>

#include "timed_desktop.h"

namespace pakto::bench {

// Milliseconds, nearest-rank percentiles.
struct Spread {
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double largest = 0;
    double total = 0;
};

Spread spreadOf(std::vector<double> values);

// Actual minus requested length of every sleep (to the deadline it was given), in ms.
std::vector<double> waitErrors(const std::vector<CallRecord>& calls);
// The same, grouped by the length of the wait each sleep ends, in ms.
std::map<double, std::vector<double>> waitErrorsByLength(const std::vector<CallRecord>& calls);

// An input operation runs from its first event (pointer move, button or key press) until the event
// that leaves no key and no button held; its waits are the ones between. Its error is its elapsed
// time minus those waits: the waits' oversleep plus the X round trips of its events and checks.
struct Operation {
    std::string name;  // "click after a N ms glide", "key chord with N ms of gaps", "keys without gaps"
    double requestedMs = 0;
    double elapsedMs = 0;
    double errorMs() const { return elapsedMs - requestedMs; }
};

std::vector<Operation> operationsOf(const std::vector<CallRecord>& calls);

// Count and total time of every kind of call other than waits.
struct CallCost {
    std::size_t count = 0;
    double totalMs = 0;
};

std::map<std::string, CallCost> costsByCall(const std::vector<CallRecord>& calls);

// The waits that overslept most, with what came just before them, to tell a late wake-up caused by
// another process's work (the client repainting, the X server) from one caused by the tool.
struct LateWait {
    double atSeconds = 0;  // since the first noted call
    double requestedMs = 0;
    double errorMs = 0;
    std::string after;  // the call before it
};

std::vector<LateWait> lateWaits(const std::vector<CallRecord>& calls, std::size_t howMany);

double requestedWaitMs(const std::vector<CallRecord>& calls);
// Time spent inside any noted call, waits included.
double timeInCallsMs(const std::vector<CallRecord>& calls);

}  // namespace pakto::bench
