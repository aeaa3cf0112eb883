#include <thread>

#include "answering_wait.h"

namespace pakto {

// An X11 program's threads send one another nothing: the batch's thread has its own connection.
void waitAnsweringSentMessages(std::chrono::milliseconds limit) { std::this_thread::sleep_for(limit); }

}  // namespace pakto
