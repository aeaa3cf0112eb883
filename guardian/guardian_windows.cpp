// The guardian on Windows: a process of its own that outlives a tool ended with TerminateProcess (the
// task manager's End task), which no handler of the tool's sees. It reads on its standard input, a
// pipe from the tool, what the tool holds (held_message.h), and when the pipe breaks, however the tool
// went, sends the key-ups of that and ends. It presses nothing and has no window.

#include <windows.h>

#include "held_message.h"
#include "last_release.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    pakto::HeldMessageReader reader;
    char bytes[512];
    DWORD got = 0;
    while (ReadFile(in, bytes, sizeof bytes, &got, nullptr) && got > 0) reader.take(bytes, got);
    const pakto::HeldMessage& held = reader.held();
    pakto::sendLastRelease(held.codes.data(), held.count);
    return 0;
}
