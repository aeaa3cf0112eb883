#include "request_checks.h"

#include <QHash>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <utility>
#include <vector>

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
    for (auto line = contacts.begin(); line != contacts.end(); ++line)
        if (isBlankLine(line.view())) blank << line.index() + 1;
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
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        const auto found = firstUnsendableCharacter(line.view());
        if (!found) continue;
        return QStringLiteral("%1第 %2 行第 %3 个字符是%4，无法完整发送，请删除该字符")
            .arg(editor, QString::number(line.index() + 1), QString::number(found->position),
                 characterName(found->unit));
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
    for (auto it = contacts.begin(); it != contacts.end(); ++it) {
        const QStringView line = it.view();
        for (int at = 0; at < line.size(); ++at) {
            if (line.at(at).category() != QChar::Other_Control) continue;
            return QStringLiteral("%1第 %2 行第 %3 个字符是%4，微信的联系人名称中没有这样的字符，请删除该字符")
                .arg(contactEditorName(), QString::number(it.index() + 1), QString::number(characterPosition(line, at)),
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

namespace {

struct Copy {
    int later;
    int first;  // the first line of the same text
};

// A line's hash and its number, 8 bytes a line where a set of the lines' own strings takes some 80: at
// 100,000 contacts the check holds 0.8 MiB for a moment, not 8. Lines of the same hash are then
// compared as text, so a collision is never taken for a copy.
struct HashedLine {
    uint hash;
    int index;
    bool operator<(const HashedLine& o) const { return hash != o.hash ? hash < o.hash : index < o.index; }
};

std::vector<HashedLine> hashedLines(const TextLines& lines) {
    std::vector<HashedLine> hashed;
    hashed.reserve(static_cast<std::size_t>(lines.size()));
    for (auto line = lines.begin(); line != lines.end(); ++line) hashed.push_back({qHash(line.view()), line.index()});
    std::sort(hashed.begin(), hashed.end());
    return hashed;
}

// Lines of one hash, in the order of their numbers: each is the first of its text or a copy of one
// seen before it.
void copiesInGroup(const TextLines& lines, std::vector<HashedLine>::const_iterator from,
                   std::vector<HashedLine>::const_iterator to, std::vector<Copy>& copies) {
    std::vector<std::pair<int, QStringView>> firsts;
    for (auto line = from; line != to; ++line) {
        const QStringView text = lines.viewAt(line->index);
        const auto same = std::find_if(firsts.begin(), firsts.end(), [&](const auto& f) { return f.second == text; });
        if (same == firsts.end())
            firsts.emplace_back(line->index, text);
        else
            copies.push_back({line->index, same->first});
    }
}

// Every later copy, in the order of the lines.
std::vector<Copy> copiesOf(const TextLines& lines) {
    const std::vector<HashedLine> hashed = hashedLines(lines);
    std::vector<Copy> copies;
    for (auto group = hashed.begin(); group != hashed.end();) {
        const auto end = std::find_if(group, hashed.end(), [&](const HashedLine& h) { return h.hash != group->hash; });
        if (end - group > 1) copiesInGroup(lines, group, end, copies);
        group = end;
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.later < b.later; });
    return copies;
}

}  // namespace

// Every line is a search, so a line the same as an earlier one opens the same chat again, and that person
// gets every message twice. Only the same text is the same line: what WeChat's search makes of two
// different texts is its own.
QList<int> laterCopies(const TextLines& contacts) {
    QList<int> later;
    for (const Copy& copy : copiesOf(contacts)) later << copy.later;
    return later;
}

std::optional<QString> repeatedContactWarning(const TextLines& contacts) {
    const std::vector<Copy> copies = copiesOf(contacts);
    if (copies.empty()) return std::nullopt;
    const Copy& copy = copies.front();
    return QStringLiteral("%1第 %2 行和第 %3 行都是“%4”，同一个聊天会收到两遍消息，请删除重复的行")
        .arg(contactEditorName(), QString::number(copy.first + 1), QString::number(copy.later + 1),
             shortened(contacts.at(copy.later)));
}

}  // namespace pakto
