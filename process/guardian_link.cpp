#include "guardian_link.h"

#include <cstdio>

namespace pakto {

GuardianLink::GuardianLink(HeldInput& held, const std::string& path) : held_(held) {
    if (!start(path)) {
        sayGone();
        return;
    }
    held_.watch(this);
}

// What is held now goes once more, as the message of the last change may have had to wait: a guardian
// that stopped reading for a while read an earlier one. One that still does not read would release
// what it last read, which the tool let go of since and the user may hold now, so it is ended instead.
GuardianLink::~GuardianLink() {
    held_.watch(nullptr);
    if (end_ != -1 && tell(held_.codes()) == HeldMessageWriter::Sent::Later) endGuardian();
    close();
}

void GuardianLink::heldChanged(const HeldCodes& codes) noexcept {
    if (tell(codes) == HeldMessageWriter::Sent::Gone) sayGone();
}

HeldMessageWriter::Sent GuardianLink::tell(const HeldCodes& codes) noexcept {
    return writer_.send(messageOf(codes), [this](const char* bytes, std::size_t size) { return write(bytes, size); });
}

// Nothing the user needs to act on: the tool works on, and only a kill could leave a key held.
void GuardianLink::sayGone() noexcept {
    if (said_) return;
    said_ = true;
    std::fputs("Pakto：守护进程没有运行。本工具若被强行结束，它按下的键可能不会松开。\n", stderr);
    std::fflush(stderr);
}

}  // namespace pakto
