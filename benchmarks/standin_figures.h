#pragma once
// How closely a batch kept to its waits, measured against the stand-in's record rather than inside
// the tool: the same figure for a tool in this process, a tool in another one, or one under Wine.
// Every gap between two replies is fixed by the choreography (tests/support/reply_gaps.h), so each gap's
// lateness is its length minus that; a stand-in that answers late makes one gap longer and the next
// shorter by the same amount, so the lateness of the whole span is the sum of the waits' own.

#include <optional>
#include <string>
#include <vector>

#include "call_figures.h"
#include "transcript.h"

namespace pakto::bench {

struct StandinFigures {
    double spanMs = 0;         // first reply to last
    double waitsInSpanMs = 0;  // the choreography's gaps between them
    Spread gapLateness;        // each gap minus its choreography gap, ms
    double ratio() const { return spanMs / waitsInSpanMs; }
};

// Nothing, and `problem` says why, when there are fewer than two replies or two that no batch makes
// one after the other.
std::optional<StandinFigures> standinFigures(const std::vector<standin::TranscriptEntry>& transcript,
                                             std::string& problem);

void printStandinFigures(const StandinFigures& figures);

// A client busy `busyMs` after each send handles the paste that follows only when it wakes: a late
// read, recognised by the first paste's reply after a send coming at least that long after it. The tool
// holds the key after each late read for its gap after a late read (reply_gaps.h); how much later than
// that gap the key's reply comes is what the batch costs beyond the client's own busy time, per read.
// Nothing, and `problem` says why, when a late read has no reply after it.
std::optional<Spread> lateReadCosts(const std::vector<standin::TranscriptEntry>& transcript, int busyMs,
                                    std::string& problem);

void printLateReadCosts(const Spread& costs);

}  // namespace pakto::bench
