#include "send_batch.h"

#include "batch_text.h"
#include "myfuction.h"

namespace pakto {

namespace {

void serve(const Batch& batch, const QString& contact) {
    const myfuction::ContactTurn turn;
    myfuction::return_wechat_window();
    myfuction::wechat_search(contact.toStdString());
    for (const QString& message : batch.messages)
        myfuction::wechat_send(outgoingText(contact, message, batch.addName).toStdString());
}

}  // namespace

void runBatch(const Batch& batch, QStringList& successLog) {
    int served = 0;
    std::optional<QString> turn;
    try {
        myfuction::check_ready();
        for (const QString& contact : batch.contacts) {
            turn = contact;
            serve(batch, contact);
            successLog << successLine(contact);
            ++served;
            turn.reset();
        }
    } catch (const AutomationError& error) {
        throw BatchStopped(error, served, turn);
    } catch (const std::exception& error) {
        throw BatchStopped(AutomationError(FailureKind::Platform, error.what()), served, turn);
    }
}

}  // namespace pakto
