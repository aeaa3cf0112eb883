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

GuardianLink::~GuardianLink() {
    held_.watch(nullptr);
    close();
}

void GuardianLink::heldChanged(const HeldCodes& codes) noexcept {
    const HeldMessageWriter::Sent sent =
        writer_.send(messageOf(codes), [this](const char* bytes, std::size_t size) { return write(bytes, size); });
    if (sent == HeldMessageWriter::Sent::Gone) sayGone();
}

// Nothing the user needs to act on: the tool works on, and only a kill could leave a key held.
void GuardianLink::sayGone() noexcept {
    if (said_) return;
    said_ = true;
    std::fputs("Pakto：守护进程没有运行。本工具若被强行结束，它按下的键可能不会松开。\n", stderr);
    std::fflush(stderr);
}

}  // namespace pakto
