// pakto-key-probe.exe SECONDS: every change of the keys Pakto presses (Ctrl, A, F, V, Enter) and of Esc,
// as Windows reports their state, for SECONDS, one line each: the moment in microseconds of the
// performance counter, the key and whether it went down or up. The Windows benchmark taps Esc during a
// batch and reads from these lines how long after the Esc each key the tool held stayed down, on the
// one clock of the Windows side. The keys are read every millisecond. The first line, "polling", comes
// right before the first reading: Wine takes its time to start a program, so the benchmark waits for
// it before it presses Send.
#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <cstdio>
#include <cwchar>

namespace {

struct WatchedKey {
    int vk;
    const char* name;
    bool down;
};

long long microsecondsNow() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000000 / frequency.QuadPart;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pakto-key-probe.exe SECONDS\n");
        return 2;
    }
    WatchedKey keys[] = {{VK_ESCAPE, "Esc", false}, {VK_CONTROL, "Ctrl", false}, {'A', "A", false},
                         {'F', "F", false},         {'V', "V", false},           {VK_RETURN, "Enter", false}};
    timeBeginPeriod(1);
    const long long until = microsecondsNow() + static_cast<long long>(_wtof(argv[1]) * 1e6);
    std::printf("polling\n");
    std::fflush(stdout);
    // Every key of one reading gets the reading's moment: which of two keys that changed between the
    // same two readings changed first, the probe cannot tell.
    for (long long reading = microsecondsNow(); reading < until; reading = microsecondsNow()) {
        for (WatchedKey& key : keys) {
            const bool down = (GetAsyncKeyState(key.vk) & 0x8000) != 0;
            if (down == key.down) continue;
            key.down = down;
            std::printf("%lld %s %s\n", reading, key.name, down ? "down" : "up");
        }
        std::fflush(stdout);
        Sleep(1);
    }
    timeEndPeriod(1);
    return 0;
}
