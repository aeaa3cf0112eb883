#pragma once
// Where the channel of a display lives on Linux, as the user's folder rule has it: /run/user/UID when
// that folder is the user's own and private, else /tmp/pakto-UID, whatever the environment says; the
// socket is named after the first 16 hex digits of the display's SHA-256.

#include <string>

namespace pakto::test {

std::string channelSocket(const std::string& display);

}  // namespace pakto::test
