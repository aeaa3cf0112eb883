#include "send_preview.h"

#include "batch_text.h"
#include "progress_text.h"
#include "request_batch.h"
#include "send_batch.h"

namespace pakto {

QString shortWarning(const QString& warning) { return warning.section(QChar(u'，'), 0, 0); }

QString sendPreview(const SendRequest& request) {
    if (const auto warning = firstFailedCheck(request)) return shortWarning(*warning);
    const Batch batch = batchOf(request);
    // 各 (each) only reads right for more than one contact.
    const QString each = batch.contacts.size() > 1 ? QStringLiteral("各") : QString();
    return QStringLiteral("将向 %1 位联系人%2发送 %3 条消息，预计用时 %4")
        .arg(QString::number(batch.contacts.size()), each, QString::number(batch.messages.size()),
             clockText(plannedBatchDuration(batch), true));
}

}  // namespace pakto
