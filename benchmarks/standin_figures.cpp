#include "standin_figures.h"

#include <cstdio>

#include "reply_gaps.h"

namespace pakto::bench {

std::optional<StandinFigures> standinFigures(const std::vector<standin::TranscriptEntry>& transcript,
                                             std::string& problem) {
    if (transcript.size() < 2) {
        problem = "fewer than two replies";
        return std::nullopt;
    }
    StandinFigures f;
    std::vector<double> lateness;
    for (std::size_t i = 1; i < transcript.size(); ++i) {
        const std::optional<int> gap = standin::choreographyGapMs(transcript[i - 1].kind, transcript[i].kind);
        if (!gap) {
            // `i` is the index of the later reply, so counted from one the pair is `i` and `i +
            // 1`: a failure at i = 1 names replies 1 and 2.
            problem = std::string("no batch makes ") + standin::replyKindName(transcript[i - 1].kind) + " then " +
                      standin::replyKindName(transcript[i].kind) + " (replies " + std::to_string(i) + " and " +
                      std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        const double actual = static_cast<double>(transcript[i].steadyMicros - transcript[i - 1].steadyMicros) / 1000.0;
        // Signed: a 100 ms gap that took 103.5 ms adds 3.5, one that took 98 ms adds -2.
        lateness.push_back(actual - *gap);
        f.waitsInSpanMs += *gap;
    }
    f.spanMs = static_cast<double>(transcript.back().steadyMicros - transcript.front().steadyMicros) / 1000.0;
    f.gapLateness = spreadOf(lateness);
    return f;
}

void printStandinFigures(const StandinFigures& f) {
    std::printf("stand-in record: first to last reply %.3f s, the waits between them %.3f s\n", f.spanMs / 1000,
                f.waitsInSpanMs / 1000);
    std::printf("stand-in ratio: %.4f\n", f.ratio());
    std::printf("stand-in gap lateness (ms): n=%zu median %.2f p99 %.2f max %.2f\n", f.gapLateness.count,
                f.gapLateness.median, f.gapLateness.p99, f.gapLateness.largest);
    std::fflush(stdout);
}

namespace {

double millisecondsBetween(const standin::TranscriptEntry& from, const standin::TranscriptEntry& to) {
    return static_cast<double>(to.steadyMicros - from.steadyMicros) / 1000.0;
}

}  // namespace

std::optional<Spread> lateReadCosts(const std::vector<standin::TranscriptEntry>& transcript, int busyMs,
                                    std::string& problem) {
    std::vector<double> costs;
    // The send whose busy time the next paste may have waited out; only the first paste after it did.
    const standin::TranscriptEntry* lastSend = nullptr;
    for (std::size_t i = 0; i < transcript.size(); ++i) {
        const standin::TranscriptEntry& reply = transcript[i];
        if (reply.kind == standin::ReplyKind::Send) lastSend = &reply;
        if (reply.kind != standin::ReplyKind::Paste || !lastSend) continue;
        const bool late = millisecondsBetween(*lastSend, reply) >= busyMs;
        // Cleared whether or not the paste was late, so a second paste after the same send is not
        // measured against it.
        lastSend = nullptr;
        if (!late) continue;
        if (i + 1 == transcript.size()) {
            problem = "no reply after the late read of reply " + std::to_string(i + 1);
            return std::nullopt;
        }
        // If the late paste is answered at 1000 ms, the next reply comes at 1130 ms and the tool's
        // gap is 100 ms, the cost is 30 ms.
        costs.push_back(millisecondsBetween(reply, transcript[i + 1]) - standin::gapAfterLateReadMs());
    }
    return spreadOf(costs);
}

void printLateReadCosts(const Spread& costs) {
    // A record with no late reads is a valid result, so the mean is printed as 0 instead of
    // dividing by a count of zero.
    std::printf(
        "late reads: %zu; the key after each, beyond the tool's gap after a late read (ms): "
        "mean %.2f median %.2f p99 %.2f max %.2f\n",
        costs.count, costs.count ? costs.total / static_cast<double>(costs.count) : 0.0, costs.median, costs.p99,
        costs.largest);
    std::fflush(stdout);
}

}  // namespace pakto::bench
