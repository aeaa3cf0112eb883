#pragma once
// What the user reads when a batch stops part-way: why it stopped and who got their messages.

#include <QString>
#include <QStringList>
#include <optional>

#include "automation_error.h"

namespace pakto {

QString failureTitle();
// `interrupted` is the contact whose turn it was when the batch stopped, if any: some of its messages
// may have gone out.
QString failureMessage(const AutomationError& error, const QStringList& servedContacts,
                       const std::optional<QString>& interrupted);

}  // namespace pakto
