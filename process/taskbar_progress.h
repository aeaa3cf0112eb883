#pragma once
// The progress of a batch on the window's taskbar button, where Windows shows it (a bar filling the
// button); elsewhere it does nothing. No Qt in it: it takes the window's native handle.

#include <cstdint>
#include <memory>

namespace pakto {

class TaskbarProgress {
public:
    TaskbarProgress();
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // `done` of `total`, on the button of the window `nativeWindow` (an HWND on Windows).
    void show(std::uintptr_t nativeWindow, std::uint64_t done, std::uint64_t total);
    // The button as it was before the batch.
    void clear(std::uintptr_t nativeWindow);

private:
    struct Shell;
    // Made on the first show; stays empty where the shell offers no taskbar (Wine without one, a
    // session with no Explorer), and then every call is a no-op.
    std::unique_ptr<Shell> shell_;
    bool tried_ = false;
    // What the button shows since the last clear; no window before the first show.
    struct Shown {
        std::uintptr_t window = 0;
        std::uint64_t done = 0, total = 0;
    } shown_;
};

}  // namespace pakto
