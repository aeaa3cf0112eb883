// Whether a console's Ctrl+C or Ctrl+Break is for Pakto: only while the console that started it still
// waits for it (process/console_output.h). The numbers are process ids: 100 the shell that started
// Pakto, 200 Pakto, 300 a program started on the console after.
#include <gtest/gtest.h>

#include "console_output.h"

namespace {

using pakto::ConsoleAtAttach;
using pakto::ConsoleNow;
using pakto::consoleStillWaits;

const ConsoleAtAttach kStartedFromCmd{200, 100, {200, 100}};

TEST(ConsoleWait, TheShellThatStartedPaktoAndNothingElseOnTheConsoleStillWaits) {
    EXPECT_TRUE(consoleStillWaits(kStartedFromCmd, {true, {200, 100}, {}}));
}

// `start /wait` or a script: the process that waits and the ones before it on the console.
TEST(ConsoleWait, ProcessesThatWereThereBeforePaktoAreNoLaterCommand) {
    const ConsoleAtAttach fromAScript{200, 100, {200, 100, 50}};
    EXPECT_TRUE(consoleStillWaits(fromAScript, {true, {200, 100, 50}, {}}));
    EXPECT_TRUE(consoleStillWaits(fromAScript, {true, {200, 100}, {}})) << "one that was there has ended";
}

// cmd came back to its prompt, and `ping` runs there when the user presses Ctrl+C for it.
TEST(ConsoleWait, AProgramThatCameToTheConsoleAfterPaktoMeansTheKeyIsForIt) {
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {true, {300, 200, 100}, {}}));
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {true, {300, 200}, {}}));
}

TEST(ConsoleWait, AShellThatEndedOrLeftTheConsoleWaitsForNothing) {
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {false, {200, 100}, {}})) << "its number given to another";
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {false, {200}, {}}));
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {true, {200}, {}})) << "running, but on another console";
}

// No parent known (it had ended before Pakto attached, so its number may belong to anyone): no key of
// the console is Pakto's.
TEST(ConsoleWait, WithNoParentKnownNoKeyCounts) {
    EXPECT_FALSE(consoleStillWaits({200, 0, {200, 100}}, {true, {200, 100}, {}}));
}

// Pakto's own guardian, started after it attached, is no later command.
TEST(ConsoleWait, AProgramPaktoStartedItselfIsNoLaterCommand) {
    EXPECT_TRUE(consoleStillWaits(kStartedFromCmd, {true, {200, 100, 210}, {210}}));
    EXPECT_FALSE(consoleStillWaits(kStartedFromCmd, {true, {200, 100, 210, 300}, {210}}));
}

// Pakto itself is always on the console it attached to, and may be listed first or last.
TEST(ConsoleWait, TheOrderOfTheListDoesNotMatter) {
    EXPECT_TRUE(consoleStillWaits({200, 100, {100, 200}}, {true, {200, 100}, {}}));
}

}  // namespace
