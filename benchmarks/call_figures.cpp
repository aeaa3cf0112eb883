/*
 * Reduces the noted calls of a batch to spreads, operations and sums. Each function walks the list
 * it is given and keeps nothing between calls. The list must be in the order the calls were made,
 * because wait lengths, operations and the call before a late wait are all read from neighbouring
 * records. Sleep and Nap are treated differently: both count as requested time, but errors and
 * deadlines are taken from Sleep alone.
 */
#include "call_figures.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pakto::bench {

namespace {

double ms(std::chrono::nanoseconds d) { return std::chrono::duration<double, std::milli>(d).count(); }
double ms(Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Needs a sorted list with at least one value. Of 10 values, 0.5 gives rank 5, at index 4, and
// 0.99 gives rank 10, the largest. The lower bound of 1 keeps a fraction of 0 from reaching before
// the start.
double nearestRank(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

bool isPress(CallKind k) { return k == CallKind::PressLeftButton || k == CallKind::PressKey; }
bool isRelease(CallKind k) { return k == CallKind::ReleaseLeftButton || k == CallKind::ReleaseKey; }
bool startsOperation(CallKind k) { return k == CallKind::MovePointer || isPress(k); }

// A pointer move decides the name even if keys were pressed too. The waits are rounded to whole
// milliseconds, so operations that differ by less usually share a name.
std::string operationName(bool moved, double requestedMs) {
    if (moved) return "click after a " + std::to_string(std::lround(requestedMs)) + " ms glide";
    if (requestedMs > 0) return "key chord with " + std::to_string(std::lround(requestedMs)) + " ms of gaps";
    return "keys without gaps";
}

}  // namespace

Spread spreadOf(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    // Leaves all figures at zero and keeps nearestRank from an empty list.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.median = nearestRank(values, 0.5);
    s.p99 = nearestRank(values, 0.99);
    s.largest = values.back();
    s.total = std::accumulate(values.begin(), values.end(), 0.0);
    return s;
}

// Positive for a sleep that ran over, negative for one that ended early.
std::vector<double> waitErrors(const std::vector<CallRecord>& calls) {
    std::vector<double> errors;
    for (const CallRecord& c : calls)
        if (c.kind == CallKind::Sleep) errors.push_back(ms(c.elapsed()) - ms(c.requested));
    return errors;
}

// A sleep is shorter than its wait by what the events before it cost; on one timeline the wait itself
// is the step from the previous deadline to this one.
std::map<double, std::vector<double>> waitErrorsByLength(const std::vector<CallRecord>& calls) {
    std::map<double, std::vector<double>> groups;
    const CallRecord* previous = nullptr;
    for (const CallRecord& c : calls) {
        if (c.kind != CallKind::Sleep) continue;
        // With deadlines at 1000 and 1050 and 3 ms spent on events between them, the second sleep
        // requested 47 ms but is filed under 50. The first sleep has no deadline before it and
        // goes by its own request.
        const double length = previous ? ms(c.deadline - previous->deadline) : ms(c.requested);
        groups[std::round(length)].push_back(ms(c.elapsed()) - ms(c.requested));
        previous = &c;
    }
    return groups;
}

std::vector<Operation> operationsOf(const std::vector<CallRecord>& calls) {
    std::vector<Operation> operations;
    // `held` counts the keys and buttons that are down. For Ctrl+V it goes 1, 2, 1, 0, so the
    // chord closes as one operation at the last release. One that is still open when the list ends
    // is left out.
    bool open = false, moved = false;
    int held = 0;
    std::chrono::steady_clock::time_point start, lastDeadline, base;
    double requested = 0;
    for (const CallRecord& c : calls) {
        if (!open && startsOperation(c.kind)) {
            open = true;
            moved = false;
            held = 0;
            requested = 0;
            start = c.start;
            // The deadline before the operation, not its start, is where its waits are counted
            // from. With base 1000, first event at 1001, last deadline 1120 and last release done
            // at 1123, requested is 120, elapsed 122 and the error 2 ms.
            base = lastDeadline;
        }
        // Stands before the check of `open` because sleeps between operations also move the
        // deadline that the next one takes as its base.
        if (c.kind == CallKind::Sleep) lastDeadline = c.deadline;
        if (!open) continue;
        if (c.kind == CallKind::MovePointer) moved = true;
        // On one timeline the waits inside an operation end at its last deadline, counted from the
        // deadline it started on: the sum of the waits the choreography gives it.
        if (c.kind == CallKind::Sleep) requested = ms(c.deadline - base);
        if (isPress(c.kind)) ++held;
        if (isRelease(c.kind) && --held == 0) {
            operations.push_back({operationName(moved, requested), requested, ms(c.end - start)});
            open = false;
        }
    }
    return operations;
}

std::map<std::string, CallCost> costsByCall(const std::vector<CallRecord>& calls) {
    std::map<std::string, CallCost> costs;
    for (const CallRecord& c : calls) {
        // Both kinds of wait are left out, so the sum of these costs is the time spent on real
        // work in the desktop.
        if (c.kind == CallKind::Sleep || c.kind == CallKind::Nap) continue;
        CallCost& cost = costs[callName(c.kind)];
        ++cost.count;
        cost.totalMs += ms(c.elapsed());
    }
    return costs;
}

std::vector<LateWait> lateWaits(const std::vector<CallRecord>& calls, std::size_t howMany) {
    std::vector<LateWait> waits;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const CallRecord& c = calls[i];
        if (c.kind != CallKind::Sleep) continue;
        // The call just before it in the whole list, of whatever kind, so another wait can be
        // named here; "-" marks a sleep that opens the list.
        waits.push_back({ms(c.start - calls.front().start) / 1000, ms(c.requested), ms(c.elapsed()) - ms(c.requested),
                         i > 0 ? callName(calls[i - 1].kind) : "-"});
    }
    std::sort(waits.begin(), waits.end(), [](const LateWait& a, const LateWait& b) { return a.errorMs > b.errorMs; });
    if (waits.size() > howMany) waits.resize(howMany);
    return waits;
}

// Naps are included here, unlike in waitErrors.
double requestedWaitMs(const std::vector<CallRecord>& calls) {
    double total = 0;
    for (const CallRecord& c : calls)
        if (c.kind == CallKind::Sleep || c.kind == CallKind::Nap) total += ms(c.requested);
    return total;
}

// A plain sum, so it can be set against wall time only as long as the calls do not overlap.
double timeInCallsMs(const std::vector<CallRecord>& calls) {
    double total = 0;
    for (const CallRecord& c : calls) total += ms(c.elapsed());
    return total;
}

}  // namespace pakto::bench
