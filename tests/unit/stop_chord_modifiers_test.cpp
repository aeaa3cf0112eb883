// A chord's own modifiers are the tool's, whichever keys they are: the guard excuses what the chord holds
// at each moment, before its keys and all through its intervals, and stops at any other modifier down,
// naming only the user's. The recording desktop reports every modifier down, the tool's own with the
// user's, as a real keyboard does.

#include <gtest/gtest.h>

#include <optional>

#include "automation_context.h"
#include "automation_error.h"
#include "choreography.h"
#include "recording_desktop.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;

struct ChordModifierCase {
    const char* name;
    Chord chord;
    ModifierSet userHolds;  // what the user holds down, from `from` on
    Duration from;          // 0: from before the chord
    // What the desktop reports as down as the chord's last key goes down, when it gets there.
    ModifierSet downAtLastKey;
    std::optional<ModifierSet> stopNames;  // the modifiers the stop names; nothing: the chord goes through
    Timeline expected;
};

TEST(Stop, AChordsOwnModifiersPassTheGuardAndNoOtherDoes) {
    const ModifierSet ctrlShift = modifier::kControl | modifier::kShift;
    const Chord ctrlShiftF{{Key::Control, Key::Shift, Key::F}, 30ms};
    const Chord shiftEnter{{Key::Shift, Key::Enter}, 30ms};
    const ChordModifierCase cases[] = {
        {"Ctrl+Shift+F",
         ctrlShiftF,
         0,
         0ms,
         ctrlShift,
         std::nullopt,
         {"0.000 down Ctrl", "0.030 down Shift", "0.060 down F", "0.090 up F", "0.120 up Shift", "0.150 up Ctrl"}},
        {"Shift+Enter",
         shiftEnter,
         0,
         0ms,
         modifier::kShift,
         std::nullopt,
         {"0.000 down Shift", "0.030 down Enter", "0.060 up Enter", "0.090 up Shift"}},
        {"Shift+Enter with no interval",
         {{Key::Shift, Key::Enter}, 0ms},
         0,
         0ms,
         modifier::kShift,
         std::nullopt,
         {"0.000 down Shift", "0.000 down Enter", "0.000 up Enter", "0.000 up Shift"}},
        {"the tool's own Ctrl of Ctrl+V",
         {{Key::Control, Key::V}, 30ms},
         0,
         0ms,
         modifier::kControl,
         std::nullopt,
         {"0.000 down Ctrl", "0.030 down V", "0.060 up V", "0.090 up Ctrl"}},
        {"the user's Shift before Ctrl+F",
         {{Key::Control, Key::F}, 30ms},
         modifier::kShift,
         0ms,
         0,
         modifier::kShift,
         {}},
        {"the user's Ctrl at the start of Ctrl+Shift+F",
         ctrlShiftF,
         modifier::kControl,
         0ms,
         0,
         modifier::kControl,
         {}},
        {"the user's Shift in the Ctrl's interval of Ctrl+Shift+F",
         ctrlShiftF,
         modifier::kShift,
         10ms,
         0,
         modifier::kShift,
         {"0.000 down Ctrl", "0.010 up Ctrl"}},
        {"the user's Alt while the tool holds the Shift of Shift+Enter",
         shiftEnter,
         modifier::kAlt,
         10ms,
         0,
         modifier::kAlt,
         {"0.000 down Shift", "0.010 up Shift"}},
    };
    for (const auto& c : cases) {
        RecordingDesktop desktop;
        AutomationContext automation(desktop);
        if (c.from == 0ms)
            desktop.holdModifiers(c.userHolds);
        else
            desktop.userActsAt(c.from, [&] { desktop.holdModifiers(c.userHolds); });
        const std::string lastKey = "down " + keyName(c.chord.keys.back());
        ModifierSet downAtLastKey = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == lastKey) downAtLastKey = desktop.modifiersDown();
        };
        std::optional<ModifierSet> stopNames;
        try {
            automation.executor().run(Steps{c.chord});
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.kind(), FailureKind::ModifierHeld) << c.name;
            stopNames = std::get<ModifierHeld>(e.failure()).keys;
        }
        EXPECT_EQ(stopNames, c.stopNames) << c.name;
        EXPECT_EQ(downAtLastKey, c.downAtLastKey) << c.name;
        EXPECT_EQ(render(desktop.events()), c.expected) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pakto::test
