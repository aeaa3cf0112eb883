#include "channel_name_posix.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>

namespace pakto {

namespace {

// A folder of this user's own that no one else may enter; a link is never followed to one.
bool isPrivateFolder(const QByteArray& path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The runtime folder that the system makes for the uid at log-in, when it is this user's own; without
// one (a bare X session, su, a container), a folder of this user's own under /tmp. One there that
// another user made first, or that others may enter, is never used.
QByteArray userFolder(QByteArray* why) {
    const QByteArray uid = QByteArray::number(getuid());
    const QByteArray runtime = "/run/user/" + uid;
    if (isPrivateFolder(runtime)) return runtime;
    const QByteArray own = "/tmp/pakto-" + uid;
    mkdir(own.constData(), 0700);
    if (isPrivateFolder(own)) return own;
    if (why)
        *why = "Pakto：" + own +
               " 不是只属于当前用户的文件夹（可能由另一个用户建立），无法确认这个桌面上是否已有 Pakto "
               "在运行；本次启动不做这项检查。";
    return {};
}

// ":0", ":0.0" and "unix:0" are one display; the screen after the dot is not part of it.
QByteArray displayIdentity() {
    QByteArray display = qgetenv("DISPLAY");
    if (display.startsWith("unix:")) display.remove(0, 4);
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon);
    if (colon >= 0 && dot > colon) display.truncate(dot);
    return display;
}

}  // namespace

// The display's name is the user's to set, so only its hash goes into the path: it can never lead to
// another folder.
std::optional<ChannelName> channelName(QByteArray* why) {
    const QByteArray display = displayIdentity();
    if (display.isEmpty()) return std::nullopt;
    const QByteArray folder = userFolder(why);
    if (folder.isEmpty()) return std::nullopt;
    const QByteArray hash = QCryptographicHash::hash(display, QCryptographicHash::Sha256).toHex().left(16);
    const QByteArray stem = folder + "/pakto-" + hash;
    if (static_cast<std::size_t>(stem.size()) + sizeof ".socket" > sizeof sockaddr_un{}.sun_path) return std::nullopt;
    return ChannelName{stem + ".socket", stem + ".lock"};
}

}  // namespace pakto
