#include "failure_message.h"

namespace pakto {

namespace {

QString causeOf(const AutomationError& error) {
    const QString detail = QString::fromStdString(error.what());
    switch (error.kind()) {
        case FailureKind::FailSafe:
            return QStringLiteral("鼠标被移到了屏幕角落，发送已按您的要求停止。");
        case FailureKind::FocusLost:
            return QStringLiteral("微信窗口失去了键盘焦点（其他程序或本工具的窗口到了前台），"
                                  "为免把内容输入到错误的窗口，发送已停止。");
        case FailureKind::NotReady:
        case FailureKind::Platform:
            break;
    }
    return QStringLiteral("无法在桌面上模拟操作：%1").arg(detail);
}

QString quoted(const QString& contact) { return QStringLiteral("“%1”").arg(contact); }

// With names, the text ends in a line feed; with none, it is a single sentence without one. What
// callers append after it has to read well in both cases.
QString servedPart(const QStringList& served) {
    if (served.isEmpty()) return QStringLiteral("本次没有联系人发送完毕。");
    QString text = QStringLiteral("本次已发送完毕的联系人（%1 个）：\n").arg(served.size());
    // A long batch could name thousands; the box stays readable and the count says the rest.
    constexpr int kShown = 20;
    // For 25 contacts this writes 20 names, and the line below it adds that there are 5 more; for
    // exactly 20 that line is left out.
    for (int i = 0; i < served.size() && i < kShown; ++i) text += quoted(served.at(i)) + QLatin1Char('\n');
    if (served.size() > kShown) text += QStringLiteral("……以及其余 %1 个\n").arg(served.size() - kShown);
    return text;
}

}  // namespace

QString failureTitle() { return QStringLiteral("发送中断"); }

QString failureMessage(const AutomationError& error, const QStringList& servedContacts,
                       const std::optional<QString>& interrupted) {
    QString text = causeOf(error) + QStringLiteral("\n\n") + servedPart(servedContacts);
    if (interrupted)
        text += QStringLiteral("\n发给%1的消息可能只发出了一部分，其后的联系人都没有发送。")
                    .arg(quoted(*interrupted));
    return text;
}

}  // namespace pakto
