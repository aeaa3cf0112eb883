#include "choreography.h"

#include <cstdio>

namespace pakto::test {

namespace {

std::string at(double seconds, const std::string& what) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f ", seconds);
    return time + what;
}

bool isMove(const RecordedEvent& e) { return e.what.rfind("move ", 0) == 0; }

}  // namespace

Timeline render(const std::vector<RecordedEvent>& events) {
    Timeline out;
    for (size_t i = 0; i < events.size(); ++i) {
        if (isMove(events[i]) && i + 1 < events.size() && isMove(events[i + 1])) continue;
        out.push_back(at(static_cast<double>(events[i].at.count()) / 1e6, events[i].what));
    }
    return out;
}

Timeline forwardAndSearch(double t, const std::string& contact, double held) {
    return {
        // two opening waits, the 0.5 s move ending on the client's point, the click, the pause
        at(t + 0.780, "move 16,16"),
        at(t + 0.800, "button down"),
        at(t + 0.800, "button up"),
        // opening wait, Ctrl+F with 0.1 s between key events, pause
        at(t + 1.050, "down Ctrl"),
        at(t + 1.150, "down F"),
        at(t + 1.250, "up F"),
        at(t + 1.350, "up Ctrl"),
        // the paste's opening wait, with Ctrl+A 0.05 s into it and its pause making up the rest;
        // the contact onto the clipboard, Ctrl+V, pause
        at(t + 1.500, "down Ctrl"),
        at(t + 1.500, "down A"),
        at(t + 1.500, "up A"),
        at(t + 1.500, "up Ctrl"),
        at(t + 1.600, "clipboard " + contact),
        at(t + 1.600, "down Ctrl"),
        at(t + 1.700, "down V"),
        at(t + 1.800, "up V"),
        at(t + 1.900, "up Ctrl"),
        // Enter, then its pause ends the step at t + 2.1
        at(t + held + 2.000, "down Enter"),
        at(t + held + 2.000, "up Enter"),
    };
}

Timeline sendMessage(double t, const std::string& text, double held) {
    return {
        // two opening waits, Ctrl+A 0.05 s into the second, then the paste
        at(t + 0.200, "down Ctrl"),
        at(t + 0.200, "down A"),
        at(t + 0.200, "up A"),
        at(t + 0.200, "up Ctrl"),
        at(t + 0.300, "clipboard " + text),
        at(t + 0.300, "down Ctrl"),
        at(t + 0.400, "down V"),
        at(t + 0.500, "up V"),
        at(t + 0.600, "up Ctrl"),
        // Ctrl+Enter with no wait between its key events; the pause ends the step at t + 0.8
        at(t + held + 0.700, "down Ctrl"),
        at(t + held + 0.700, "down Enter"),
        at(t + held + 0.700, "up Enter"),
        at(t + held + 0.700, "up Ctrl"),
    };
}

Timeline concat(std::initializer_list<Timeline> parts) {
    Timeline out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace pakto::test
