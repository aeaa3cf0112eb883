#include "transcript_check.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>
#include <vector>

namespace pakto::bench {

namespace {

using Send = std::pair<QString, QString>;  // chat, text

QString describe(const Send& s) { return QStringLiteral("「%1」收到「%2」").arg(s.first, s.second); }

std::optional<std::vector<Send>> sendsIn(const QString& path, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    std::vector<Send> sends;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty()) continue;
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty()) {
            problem = QStringLiteral("not a JSON object: ") + QString::fromUtf8(line);
            return std::nullopt;
        }
        if (entry.value("kind").toString() == QLatin1String("send"))
            sends.emplace_back(entry.value("chat").toString(), entry.value("text").toString());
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
