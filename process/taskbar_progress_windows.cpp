// The taskbar button's progress through the shell's ITaskbarList3.

#include "taskbar_progress.h"

#include <windows.h>
#include <shobjidl.h>

namespace pakto {

// The shell's taskbar object, made on the thread of the window (Qt's GUI thread, where COM is already
// set up for the window's drag and drop).
struct TaskbarProgress::Shell {
    ITaskbarList3* list = nullptr;
    ~Shell() {
        if (list) list->Release();
    }
};

TaskbarProgress::TaskbarProgress() = default;
TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::show(std::uintptr_t nativeWindow, std::uint64_t done, std::uint64_t total) {
    if (!tried_) {
        tried_ = true;
        auto shell = std::make_unique<Shell>();
        if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shell->list))) &&
            SUCCEEDED(shell->list->HrInit()))
            shell_ = std::move(shell);
    }
    if (!shell_) return;
    const HWND window = reinterpret_cast<HWND>(nativeWindow);
    // Each call is a message to the shell's process: the state is set once a batch, the value when it
    // moves.
    if (shown_.window != nativeWindow) {
        shell_->list->SetProgressState(window, TBPF_NORMAL);
        shown_ = {nativeWindow, 0, 0};
    }
    if (shown_.done == done && shown_.total == total) return;
    shell_->list->SetProgressValue(window, done, total);
    shown_.done = done;
    shown_.total = total;
}

void TaskbarProgress::clear(std::uintptr_t nativeWindow) {
    if (shell_) shell_->list->SetProgressState(reinterpret_cast<HWND>(nativeWindow), TBPF_NOPROGRESS);
    shown_ = {};
}

}  // namespace pakto
