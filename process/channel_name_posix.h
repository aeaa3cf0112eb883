#pragma once
// Where this desktop's channel lives on Linux: a socket and its lock, named after the X display, in a
// folder chosen from the user's id and never from the environment. sudo, ssh and autostart entries set
// XDG_RUNTIME_DIR differently or not at all, and two starts on one display must still find one name.

#include <QByteArray>
#include <optional>

namespace pakto {

struct ChannelName {
    QByteArray socket;
    QByteArray lock;
};

// Nothing without a display, or when no folder private to this user can be had; `why` then says
// which, for standard error.
std::optional<ChannelName> channelName(QByteArray* why = nullptr);

}  // namespace pakto
