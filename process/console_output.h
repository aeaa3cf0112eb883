#pragma once
// Where the diagnostic lines and the reports for the terminal go. A Windows GUI program starts with no
// console: when it was started from one, its standard output and standard error should still appear
// there, as UTF-8; elsewhere they are already right.
//
// Attached to the console it was started from, the program gets that console's Ctrl+C and Ctrl+Break,
// which Windows sends to every process on the console. cmd does not wait for a GUI program typed at
// its prompt: it is back at its prompt at once, and a Ctrl+C typed there later is for a later command.
// Such a key is the program's only while the console still waits for it, which no call of Windows
// tells outright; consoleStillWaits is the rule Pakto keeps to.

#include <vector>

namespace pakto {

void attachStandardOutputToParentConsole();

// What the console held when the program attached to it, and what it holds at a Ctrl+C.
struct ConsoleAtAttach {
    unsigned long self = 0;
    // The process that started this one, known only when it still ran when this one attached
    // (a process started after it could have its number).
    unsigned long parent = 0;
    std::vector<unsigned long> attached;  // the processes on the console then, this one among them
};

struct ConsoleNow {
    bool parentRuns = false;
    std::vector<unsigned long> attached;  // GetConsoleProcessList at the event
    // The processes this one started (its guardian), which are no later command.
    std::vector<unsigned long> ownChildren;
};

// The console still waits for this program while the process that started it runs and is on the
// console, and no process is on it that came after this one, other than the ones it started itself
// (its guardian): a command typed after cmd came back to
// its prompt is a program on the console (ping, python, git) that was not there before. What the rule
// cannot tell apart from a console that waits: a Ctrl+C at a bare prompt, or one for a command of cmd's
// own (dir, type), which starts no program; those still stop a batch. Conservative the other way: a
// console with any later program on it, even one started by a script that waits for this program,
// does not count.
bool consoleStillWaits(const ConsoleAtAttach& atAttach, const ConsoleNow& now);

// The rule applied to the console this process attached to. True when it attached to none, as then no
// console's key reaches it.
bool consoleStillWaitsForThisProcess();

}  // namespace pakto
