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
            problem = std::string("no batch makes ") + standin::replyKindName(transcript[i - 1].kind) + " then " +
                      standin::replyKindName(transcript[i].kind) + " (replies " + std::to_string(i) + " and " +
                      std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        const double actual = static_cast<double>(transcript[i].steadyMicros - transcript[i - 1].steadyMicros) / 1000.0;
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

}  // namespace pakto::bench
