/*
 * Builds the path from the user id, a folder check and a hash computed by a child shell.
 */
#include "channel_socket.h"

#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "hang_limit.h"

namespace pakto::test {

std::string channelSocket(const std::string& display) {
    const std::string uid = std::to_string(getuid());
    const std::string runtime = "/run/user/" + uid;
    struct stat info {};
    // lstat does not follow a symlink, so a link fails S_ISDIR; mode 0700 passes, 0755 does not.
    const bool own = lstat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
                     (info.st_mode & 077) == 0;
    // Passed as $0, the display is not parsed as shell code; printf %s adds no newline, which
    // would change the hash.
    const auto digest = runForOutput({"sh", "-c", "printf %s \"$0\" | sha256sum", display}, {}, kHangLimit);
    return (own ? runtime : "/tmp/pakto-" + uid) + "/pakto-" + digest.value_or("").substr(0, 16) + ".socket";
}

}  // namespace pakto::test
