// No taskbar of the desktop's shows a progress on a button here: every call does nothing.

#include "taskbar_progress.h"

namespace pakto {

struct TaskbarProgress::Shell {};

TaskbarProgress::TaskbarProgress() = default;
TaskbarProgress::~TaskbarProgress() = default;
void TaskbarProgress::show(std::uintptr_t, std::uint64_t, std::uint64_t) {}
void TaskbarProgress::clear(std::uintptr_t) {}

}  // namespace pakto
