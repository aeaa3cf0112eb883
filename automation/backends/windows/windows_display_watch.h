#pragma once
// The desktop's announcements that its monitors may have changed, counted on a thread of their own so
// that asking costs the batch no call into the system. Windows sends every top-level window
// WM_DISPLAYCHANGE once it has laid the monitors out anew; a hidden window of this thread's hears it.
// Wine sends that to no program when the host's monitors change, but writes the display devices anew
// under HARDWARE\DEVICEMAP\VIDEO, and each of its processes reads its monitors again only once that
// key has changed: the thread listens to the key as well.

#include <windows.h>

#include <atomic>
#include <optional>
#include <thread>

namespace pakto {

class DisplayChangeWatch {
public:
    // Starts the thread without waiting for it: under Wine a thread's first window opens a connection of the
    // thread's own to the display, far slower than any look, and no look should wait for it.
    DisplayChangeWatch();
    ~DisplayChangeWatch();
    DisplayChangeWatch(const DisplayChangeWatch&) = delete;
    DisplayChangeWatch& operator=(const DisplayChangeWatch&) = delete;

    // How many announcements came so far; nothing while the watch cannot hear both (not yet, or the
    // window could not be made, or the registry refused the key), so that a change could come
    // unannounced.
    std::optional<unsigned> announcements() const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void run();
    // Asks for the next change of the key; false when the registry refused.
    bool listenToKey();
    void serve();

    HANDLE quit_ = nullptr;
    std::thread thread_;
    HWND window_ = nullptr;  // the thread's own
    HKEY videoKey_ = nullptr;
    HANDLE keyChanged_ = nullptr;
    std::atomic<unsigned> announcements_{0};
    std::atomic<bool> listening_{false};
};

}  // namespace pakto
