#pragma once
// Whether the stand-in client received what the batch meant to send: every contact's chat exactly its
// messages, in order, and nothing else sent. A run that sent the wrong thing has no speed worth
// reporting.

#include <QStringList>
#include <optional>

namespace pakto::bench {

// The first difference between the "send" lines of the transcript at `path` and the sends expected
// from the contacts and messages, as a sentence; nothing when they agree.
std::optional<QString> transcriptMismatch(const QString& path, const QStringList& contacts,
                                          const QStringList& messages);

}  // namespace pakto::bench
