#pragma once
// The time from one reply of the stand-in to the next while the tool serves it, as the tool's fixed
// waits make it: what the tests expect between two transcript lines and what the benchmarks measure
// the lateness of each wait against. The figures are read from the lists the tool runs.

#include <optional>

#include "transcript.h"

namespace pakto::standin {

// Milliseconds from a reply of kind `from` to the next of kind `to`; nothing for a pair that a batch
// never makes.
std::optional<int> choreographyGapMs(ReplyKind from, ReplyKind to);

// Milliseconds from the client's read of a paste that came after the paste's V was let go (a busy
// client's) to the key that acts on it: the gap the tool keeps after a late read.
int gapAfterLateReadMs();

// The waits from the tool's Send to the first reply (the click that brings the client forward) and
// from the last reply (a send) to the end of the batch: the part of a batch no stand-in sees.
int waitsBeforeFirstReplyMs();
int waitsAfterLastReplyMs();

}  // namespace pakto::standin
