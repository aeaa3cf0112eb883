#pragma once
// Starts of the probe (probe.cpp) released at one moment of the system clock, and what each found: the
// race the Linux tests run on an Xvfb's name and the zip's tests run under Wine.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace pakto::test {

struct Race {
    std::vector<std::unique_ptr<ChildProcess>> starts;
    std::vector<std::string> found;  // each start's word: first, handed-over, no-answer
};

// Starts the probe with these options added.
using Launch = std::function<std::unique_ptr<ChildProcess>(const std::vector<std::string>& options)>;

// A line of the probe's as a word, without the carriage return of a Windows program's text output.
std::string wordOf(const std::optional<std::string>& line);

std::string millisecondsOf(std::chrono::system_clock::time_point moment);

// `count` starts, made `startUp` before the moment; a round in which one came late is made again, with
// twice the time to start. `limit` bounds every read.
Race releaseTogether(const Launch& launch, std::size_t count, std::chrono::milliseconds startUp,
                     std::chrono::milliseconds limit, const std::vector<std::string>& options = {});

std::size_t counted(const Race& race, const std::string& word);
std::string listed(const Race& race);

// Waits for every start to end (the first one once it has taken its --stay requests); how many
// requests the first took.
std::size_t requestsTakenByTheFirst(Race& race, std::chrono::milliseconds limit);

}  // namespace pakto::test
