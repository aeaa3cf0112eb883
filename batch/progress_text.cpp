#include "progress_text.h"

#include <algorithm>

namespace pakto {

QString clockText(Duration d, bool roundUp) {
    const auto micros = std::max<long long>(0, d.count());
    const long long second = 1000000;
    const long long seconds = roundUp ? (micros + second - 1) / second : micros / second;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    const QLatin1Char zero('0');
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, zero).arg(s, 2, 10, zero);
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, zero);
}

QString progressLine(const BatchProgress& p, const QString& contact) {
    // In one pass: a contact's name may hold "%1" itself. The wait's line is no longer than the usual
    // one, so that the times still fit a window snapped to half the screen.
    if (p.waitingForPasteRead)
        return QStringLiteral("等待微信读取粘贴的文字…… %1/%2：%3 已用 %4 剩余 %5")
            .arg(QString::number(p.contact), QString::number(p.contacts), contact, clockText(p.elapsed, false),
                 clockText(p.left, true));
    const int message = std::min(p.sent + 1, p.messages);
    const QString to = p.client.isEmpty() ? QString() : QStringLiteral(" 到 ") + p.client;
    return QStringLiteral("正在发送 %1/%2%3：%4（第 %5/%6 条消息） 已用 %7 剩余 %8")
        .arg(QString::number(p.contact), QString::number(p.contacts), to, contact, QString::number(message),
             QString::number(p.messages), clockText(p.elapsed, false), clockText(p.left, true));
}

QString shutdownReason(const BatchProgress& p) {
    return QStringLiteral("正在发送 %1/%2").arg(p.contact).arg(p.contacts);
}

QString cutShortReason(int served, int contacts) {
    return QStringLiteral("发送已停止：已发送 %1/%2 位联系人").arg(served).arg(contacts);
}

QString titleWithProgress(const QString& title, const BatchProgress& p) {
    return QStringLiteral("%1 – %2/%3").arg(title).arg(p.contact).arg(p.contacts);
}

QString endLine(const BatchProgress& p, bool stopped) {
    const QString what = stopped ? QStringLiteral("发送已停止") : QStringLiteral("发送完毕");
    return QStringLiteral("%1 %2/%3 已用 %4").arg(what).arg(p.contact).arg(p.contacts).arg(clockText(p.elapsed, false));
}

}  // namespace pakto
