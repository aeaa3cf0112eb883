#include "send_batch.h"

#include "batch_text.h"
#include "myfuction.h"

namespace pakto {

void runBatch(const Batch& batch, QStringList& successLog) {
    for (const QString& contact : batch.contacts) {
        myfuction::return_wechat_window();
        myfuction::wechat_search(contact.toStdString());
        for (const QString& message : batch.messages)
            myfuction::wechat_send(outgoingText(contact, message, batch.addName).toStdString());
        successLog << successLine(contact);
    }
}

}  // namespace pakto
