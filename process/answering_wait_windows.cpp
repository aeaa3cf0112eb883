#include <windows.h>

#include "answering_wait.h"

namespace pakto {

namespace {

// PeekMessage answers every message sent to the thread before it looks at the queue; with
// PM_QS_SENDMESSAGE it looks for nothing else, and it removes nothing.
void answerWhatWasSent() {
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

void waitAnsweringSentMessages(std::chrono::milliseconds limit) {
    answerWhatWasSent();
    const DWORD ms = limit.count() <= 0 ? 0 : static_cast<DWORD>(limit.count());
    // Wakes for a message sent after the look above, which is then answered too.
    if (MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_SENDMESSAGE, 0) == WAIT_OBJECT_0) answerWhatWasSent();
}

}  // namespace pakto
