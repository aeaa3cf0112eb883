#include "transcript_check.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "transcript_parser.h"

namespace pakto::bench {

namespace {

using Send = std::pair<QString, QString>;  // chat, text

QString describe(const Send& s) { return QStringLiteral("「%1」收到「%2」").arg(s.first, s.second); }

std::optional<std::vector<Send>> sendsIn(const QString& path, QString& problem) {
    std::vector<standin::TranscriptEntry> entries;
    try {
        entries = standin::readTranscriptFile(path.toStdString());
    } catch (const standin::TranscriptError& e) {
        problem = QString::fromStdString(e.what());
        return std::nullopt;
    }
    std::vector<Send> sends;
    for (const standin::TranscriptEntry& e : entries) {
        if (e.kind == standin::ReplyKind::Send)
            sends.emplace_back(QString::fromStdString(e.chat.value_or("")), QString::fromStdString(e.text.value_or("")));
    }
    return sends;
}

}  // namespace

std::optional<QString> transcriptMismatch(const QString& path, const QStringList& contacts,
                                          const QStringList& messages) {
    QString problem;
    const std::optional<std::vector<Send>> sent = sendsIn(path, problem);
    if (!sent) return problem;
    std::vector<Send> expected;
    for (const QString& contact : contacts)
        for (const QString& message : messages) expected.emplace_back(contact, message);
    for (std::size_t i = 0; i < std::max(expected.size(), sent->size()); ++i) {
        if (i >= sent->size()) return QStringLiteral("send %1 missing: %2").arg(i + 1).arg(describe(expected[i]));
        if (i >= expected.size()) return QStringLiteral("send %1 extra: %2").arg(i + 1).arg(describe((*sent)[i]));
        if ((*sent)[i] != expected[i])
            return QStringLiteral("send %1: expected %2, got %3")
                .arg(i + 1)
                .arg(describe(expected[i]), describe((*sent)[i]));
    }
    return std::nullopt;
}

}  // namespace pakto::bench
