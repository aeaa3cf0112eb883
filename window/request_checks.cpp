#include "request_checks.h"

namespace pakto {

std::optional<QString> firstFailedCheck(const SendRequest& r) {
    if (r.contactText.isEmpty()) return QStringLiteral("联系人为空");
    if (r.messageText.isEmpty()) return QStringLiteral("发送内容为空");
    if (!r.clientSnappedLeft) return QStringLiteral("微信主程序未吸附到左屏幕");
    if (!r.toolSnappedRight) return QStringLiteral("Pakto程序未吸附到右屏幕");
    if (!r.sendHotkeyConfirmed) return QStringLiteral("微信发送快捷键未设置为Ctrl+Enter");
    return std::nullopt;
}

}  // namespace pakto
