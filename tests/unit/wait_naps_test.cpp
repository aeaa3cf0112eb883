// How a wait spends its time in sleeps and naps, each of them one wake-up of the tool's thread on a
// real desktop: where the desktop's naps end on time, a wait that nothing interrupts is a single nap.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "automation_context.h"
#include "recording_desktop.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;

TEST(WaitNaps, AWaitNapsToItsEndWhereTheNapsEndOnTime) {
    const struct {
        const char* name;
        bool onTime;
        std::optional<Duration> input;  // the user moves the pointer then
        std::vector<std::string> rests;
    } cases[] = {
        {"nothing happens: the last stretch slept apart", false, std::nullopt, {"nap 95000 us", "sleep 100000 us"}},
        {"nothing happens: one nap to the end", true, std::nullopt, {"nap 100000 us"}},
        {"input at 30 ms, the look's interval slept out in short naps, then a nap to the end",
         true,
         30ms,
         {"nap 100000 us", "sleep 35000 us", "sleep 40000 us", "sleep 45000 us", "sleep 50000 us", "sleep 55000 us",
          "sleep 60000 us", "sleep 65000 us", "sleep 70000 us", "sleep 75000 us", "sleep 80000 us", "nap 100000 us"}},
        {"the same without naps that end on time",
         false,
         30ms,
         {"nap 95000 us", "sleep 35000 us", "sleep 40000 us", "sleep 45000 us", "sleep 50000 us", "sleep 55000 us",
          "sleep 60000 us", "sleep 65000 us", "sleep 70000 us", "sleep 75000 us", "sleep 80000 us", "nap 95000 us",
          "sleep 100000 us"}},
        {"input in the last stretch: the rest slept precisely", true, 97ms, {"nap 100000 us", "sleep 100000 us"}},
    };
    for (const auto& c : cases) {
        RecordingDesktop desktop;
        desktop.napsWake = true;
        desktop.napsOnTime = c.onTime;
        AutomationContext automation(desktop);
        if (c.input) desktop.userActsAt(*c.input, [] {});
        automation.executor().run(Steps{Wait{100ms}});
        EXPECT_EQ(desktop.rests(), c.rests) << c.name;
        EXPECT_EQ(desktop.elapsed(), 100ms) << c.name;
    }
}

}  // namespace
}  // namespace pakto
