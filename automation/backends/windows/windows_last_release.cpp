// The Windows last release: one SendInput of key-ups and button-ups made from the codes alone, on the
// stack. SendInput needs nothing opened beforehand and takes none of the process's own locks, so the
// thread that crashed, a terminate handler or an abort's signal handler may call it.

#include <windows.h>

#include "last_release.h"
#include "windows_input_code.h"

namespace pakto {

namespace {

constexpr std::size_t kMostReleases = 16;

INPUT releaseInput(InputCode code) {
    INPUT input{};
    if (isWindowsButton(code)) {
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = buttonsSwapped(code) ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        return input;
    }
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKeyOf(code);
    input.ki.wScan = scanCodeOf(code);
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    return input;
}

}  // namespace

bool prepareLastRelease() { return true; }

void sendLastRelease(const InputCode* codes, std::size_t count) noexcept {
    INPUT inputs[kMostReleases];
    UINT made = 0;
    for (std::size_t i = count; i-- > 0 && made < kMostReleases;) inputs[made++] = releaseInput(codes[i]);
    if (made > 0) SendInput(made, inputs, sizeof(INPUT));
}

}  // namespace pakto
