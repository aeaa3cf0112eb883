#include "request_checks.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include "batch_text.h"

namespace pakto {

namespace {

const QString& contactEditorName() {
    static const QString name = QStringLiteral("联系人列表");
    return name;
}

const QString& messageEditorName() {
    static const QString name = QStringLiteral("消息内容");
    return name;
}

// A text of thousands of blank lines would make a box taller than the screen; the count says the rest.
QString lineNumbers(const QList<int>& numbers) {
    constexpr int kShown = 10;
    QStringList shown;
    for (int i = 0; i < numbers.size() && i < kShown; ++i) shown << QString::number(numbers.at(i));
    QString text = shown.join(QStringLiteral("、"));
    if (numbers.size() > kShown) text += QStringLiteral(" 等共 %1").arg(numbers.size());
    return text;
}

std::optional<QString> blankContactLines(const TextLines& contacts) {
    QList<int> blank;
    for (int i = 0; i < contacts.size(); ++i)
        if (isBlankLine(contacts.at(i))) blank << i + 1;
    if (blank.isEmpty()) return std::nullopt;
    return QStringLiteral("%1第 %2 行为空白，请删除空白行或填入联系人").arg(contactEditorName(), lineNumbers(blank));
}

// A character by its number, as character tables write it: U+0009.
QString codeName(char16_t unit) { return QStringLiteral("U+%1").arg(unit, 4, 16, QLatin1Char('0')).toUpper(); }

QString characterName(char16_t unit) {
    if (unit == 0) return QStringLiteral("空字符（%1）").arg(codeName(unit));
    return QStringLiteral("残缺的字符（%1）").arg(codeName(unit));
}

std::optional<QString> unsendableLine(const QString& editor, const TextLines& lines) {
    for (int i = 0; i < lines.size(); ++i) {
        const auto found = firstUnsendableCharacter(lines.at(i));
        if (!found) continue;
        return QStringLiteral("%1第 %2 行第 %3 个字符是%4，无法完整发送，请删除该字符")
            .arg(editor, QString::number(i + 1), QString::number(found->position), characterName(found->unit));
    }
    return std::nullopt;
}

// A tab or another control character: what a column copied from a spreadsheet brings along. No WeChat
// name holds one, so its search would find someone else or no one.
QString controlCharacterName(char16_t unit) {
    if (unit == u'\t') return QStringLiteral("制表符（%1）").arg(codeName(unit));
    return QStringLiteral("控制字符（%1）").arg(codeName(unit));
}

std::optional<QString> contactWithControlCharacter(const TextLines& contacts) {
    for (int i = 0; i < contacts.size(); ++i) {
        const QString& line = contacts.at(i);
        for (int at = 0; at < line.size(); ++at) {
            if (line.at(at).category() != QChar::Other_Control) continue;
            return QStringLiteral("%1第 %2 行第 %3 个字符是%4，微信的联系人名称中没有这样的字符，请删除该字符")
                .arg(contactEditorName(), QString::number(i + 1), QString::number(characterPosition(line, at)),
                     controlCharacterName(line.at(at).unicode()));
        }
    }
    return std::nullopt;
}

// Every text that goes out is a contact line (the search) or an outgoing text. An outgoing text is a
// message line, with the name box the last two characters of a contact line and a space before it;
// that cut never parts a surrogate pair, so the outgoing texts are whole exactly when the contact and
// message lines are, and each fault is named where the user can mend it.
std::optional<QString> lineCheck(const SendRequest& r) {
    const TextLines contacts(r.contactText);
    if (auto warning = blankContactLines(contacts)) return warning;
    if (auto warning = unsendableLine(contactEditorName(), contacts)) return warning;
    if (auto warning = contactWithControlCharacter(contacts)) return warning;
    if (auto warning = repeatedContactWarning(contacts)) return warning;
    return unsendableLine(messageEditorName(), TextLines(r.messageText));
}

}  // namespace

std::optional<QString> firstFailedCheck(const SendRequest& r) {
    if (r.contactText.isEmpty()) return QStringLiteral("联系人为空");
    if (r.messageText.isEmpty()) return QStringLiteral("发送内容为空");
    if (!r.clientSnappedLeft) return QStringLiteral("微信主程序未吸附到左屏幕");
    if (!r.toolSnappedRight) return QStringLiteral("Pakto程序未吸附到右屏幕");
    if (!r.sendHotkeyConfirmed) return QStringLiteral("微信发送快捷键未设置为Ctrl+Enter");
    return lineCheck(r);
}

// Every line is a search, so a line the same as an earlier one opens the same chat again, and that person
// gets every message twice. Only the same text is the same line: what WeChat's search makes of two
// different texts is its own.
QList<int> laterCopies(const TextLines& contacts) {
    QSet<QString> seen;
    QList<int> copies;
    for (int i = 0; i < contacts.size(); ++i) {
        const QString line = contacts.at(i);
        if (seen.contains(line))
            copies << i;
        else
            seen.insert(line);
    }
    return copies;
}

std::optional<QString> repeatedContactWarning(const TextLines& contacts) {
    QHash<QString, int> firstAt;
    for (int i = 0; i < contacts.size(); ++i) {
        const QString line = contacts.at(i);
        const auto earlier = firstAt.constFind(line);
        if (earlier == firstAt.constEnd()) {
            firstAt.insert(line, i);
            continue;
        }
        return QStringLiteral("%1第 %2 行和第 %3 行都是“%4”，同一个聊天会收到两遍消息，请删除重复的行")
            .arg(contactEditorName(), QString::number(*earlier + 1), QString::number(i + 1), shortened(line));
    }
    return std::nullopt;
}

}  // namespace pakto
