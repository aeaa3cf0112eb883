#pragma once
// The tool's end of its guardian (guardian/): started once the tool knows it is the desktop's one
// Pakto, it is told after every press and release what the tool holds, and releases that when the
// tool's end closes, which the system does for a process killed outright (SIGKILL, TerminateProcess)
// as for any other. Telling it costs one write that never waits: a guardian that does not read is
// told again with the next change. Without a guardian (not found, not started, gone) the tool works
// on and says once on standard error that a kill could leave a key held. The per-platform start and
// pipe are in guardian_link_posix.cpp and guardian_link_windows.cpp.

#include <cstdint>
#include <string>

#include "held_input.h"
#include "held_message.h"

namespace pakto {

class GuardianLink : public HeldWatcher {
public:
    // Starts the guardian and has `held`, which outlives this, tell it every change. The guardian is the
    // program at `path`, or when none is given the one installed with the tool.
    explicit GuardianLink(HeldInput& held, const std::string& path = {});
    // Tells the guardian what is held once more and closes the tool's end: the guardian, told last that
    // nothing is held, ends.
    ~GuardianLink() override;
    GuardianLink(const GuardianLink&) = delete;
    GuardianLink& operator=(const GuardianLink&) = delete;

    void heldChanged(const HeldCodes& codes) noexcept override;
    // The guardian's process id, for a benchmark to read its memory; -1 when none was started.
    long process() const { return process_; }

private:
    // Starts the platform's guardian; false when there is none.
    bool start(const std::string& path);
    HeldMessageWriter::Sent tell(const HeldCodes& codes) noexcept;
    // Writes what it can of `bytes`: how many went, 0 when the guardian has not read, -1 when it is gone.
    long write(const char* bytes, std::size_t size) noexcept;
    void close() noexcept;
    // Ends a guardian that does not read, without its release.
    void endGuardian() noexcept;
    void sayGone() noexcept;

    HeldInput& held_;
    // The tool's end (a socket, a pipe's handle) and the guardian's process id, as the platform has them.
    std::intptr_t end_ = -1;
    long process_ = -1;
    HeldMessageWriter writer_;
    bool said_ = false;
};

}  // namespace pakto
