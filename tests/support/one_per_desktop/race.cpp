#include "race.h"

#include <signal.h>

#include <algorithm>

namespace pakto::test {

std::string wordOf(const std::optional<std::string>& line) {
    if (!line) return "(nothing)";
    return !line->empty() && line->back() == '\r' ? line->substr(0, line->size() - 1) : *line;
}

std::string millisecondsOf(std::chrono::system_clock::time_point moment) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count());
}

Race releaseTogether(const Launch& launch, std::size_t count, std::chrono::milliseconds startUp,
                     std::chrono::milliseconds limit, const std::vector<std::string>& options) {
    while (true) {
        Race race;
        std::vector<std::string> all{"--at", millisecondsOf(std::chrono::system_clock::now() + startUp)};
        all.insert(all.end(), options.begin(), options.end());
        for (std::size_t i = 0; i < count; ++i) race.starts.push_back(launch(all));
        for (auto& start : race.starts) start->readLine(limit);  // ready
        for (auto& start : race.starts) race.found.push_back(wordOf(start->readLine(limit)));
        if (counted(race, "late") == 0) return race;
        for (auto& start : race.starts) start->sendSignal(SIGKILL);
        startUp *= 2;
    }
}

std::size_t counted(const Race& race, const std::string& word) {
    return static_cast<std::size_t>(std::count(race.found.begin(), race.found.end(), word));
}

std::string listed(const Race& race) {
    std::string text;
    for (const std::string& each : race.found) text += each + " ";
    return text;
}

std::size_t requestsTakenByTheFirst(Race& race, std::chrono::milliseconds limit) {
    std::size_t asked = 0;
    for (std::size_t i = 0; i < race.starts.size(); ++i) {
        if (race.found[i] == "first") {
            const std::string rest = race.starts[i]->readAll(limit).value_or("");
            for (auto at = rest.find("asked"); at != std::string::npos; at = rest.find("asked", at + 1)) ++asked;
        }
        race.starts[i]->wait(limit);
    }
    return asked;
}

}  // namespace pakto::test
