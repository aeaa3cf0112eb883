#include "request_checks.h"

#include <QHash>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "batch_text.h"
#include "file_lines.h"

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

// Where blank lines separate the messages, such a text holds none: nothing would be sent.
bool onlyBlankLines(const TextLines& lines) {
    for (auto line = lines.begin(); line != lines.end(); ++line)
        if (!isBlankLine(line.view())) return false;
    return true;
}

// A character by its number, as character tables write it: U+0009.
QString codeName(char16_t unit) { return QStringLiteral("U+%1").arg(unit, 4, 16, QLatin1Char('0')).toUpper(); }

QString characterName(char16_t unit) {
    if (unit == 0) return QStringLiteral("空字符（%1）").arg(codeName(unit));
    return QStringLiteral("残缺的字符（%1）").arg(codeName(unit));
}

// Where blank lines only separate messages, a blank line never reaches the client: its NUL is no fault.
enum class BlankLines { Sent, Dropped };

std::optional<QString> unsendableLine(const QString& editor, const TextLines& lines,
                                      BlankLines blank = BlankLines::Sent) {
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        if (blank == BlankLines::Dropped && isBlankLine(line.view())) continue;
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

// With the fifth box, a blank line separates two messages: a file line with text above or below it
// would be one message with that text, and no paste carries a file and a text at once.
bool insideSeveralLines(const TextLines& lines, int index) {
    const auto textAt = [&](int i) { return i >= 0 && i < lines.size() && !isBlankLine(lines.viewAt(i)); };
    return textAt(index - 1) || textAt(index + 1);
}

// As Explorer's 「复制文件地址」 copies a path, and a terminal a dropped file: in quotes, which no
// absolute path begins with, so the quoted path is never the name of a file.
bool isQuoted(const QString& path) {
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')})
        if (path.size() >= 2 && path.startsWith(quote) && path.endsWith(quote)) return true;
    return false;
}

// A line the user reads as a file line would go out as the text of a path, to every contact.
std::optional<QString> misspeltFileLineWarning(QStringView line, int index) {
    const std::optional<MisspeltFileLine> misspelt = misspeltFileLine(line);
    if (!misspelt) return std::nullopt;
    const QString number = QString::number(index + 1);
    switch (*misspelt) {
        case MisspeltFileLine::SpaceBefore:
            return QStringLiteral("%1第 %2 行的“[文件]”前面有空格或看不见的字符，这一行会作为文字发出，请删除这些字符")
                .arg(messageEditorName(), number);
        case MisspeltFileLine::WideBrackets:
            return QStringLiteral("%1第 %2 行的“%3”用了全角方括号，这一行会作为文字发出，请改为半角的“[文件]”")
                .arg(messageEditorName(), number, misspeltMarker(line));
    }
    return std::nullopt;
}

// Every file line must name a file that can be sent, before anything is typed: found only at its
// paste, the batch would stop in the middle of a contact, with that person's messages half sent.
std::optional<QString> fileLineCheck(const TextLines& messages, bool severalLines) {
    for (auto line = messages.begin(); line != messages.end(); ++line) {
        if (auto warning = misspeltFileLineWarning(line.view(), line.index())) return warning;
        if (!isFileLine(line.view())) continue;
        const QString number = QString::number(line.index() + 1);
        if (severalLines && insideSeveralLines(messages, line.index()))
            return QStringLiteral(
                       "%1第 %2 行的文件没有和上下行用空行隔开，一个文件要单独作为一条消息，请在它的前后各空一行")
                .arg(messageEditorName(), number);
        const QString path = filePathOf(line.view()).value_or(QString());
        const std::optional<FileProblem> problem = problemWithFileOf(path);
        if (!problem) continue;
        if (isQuoted(path))
            return QStringLiteral("%1第 %2 行的文件路径两边有引号，请删除这两个引号").arg(messageEditorName(), number);
        QString warning = QStringLiteral("%1第 %2 行的文件“%3”%4")
                              .arg(messageEditorName(), number, nativePath(path), fileProblemWords(*problem));
        if (*problem == FileProblem::NotAFullPath) warning += QStringLiteral("，请点击“添加文件…”选择文件");
        return warning;
    }
    return std::nullopt;
}

// The repeat check compares lines by keys: a line's composed key is the line without its invisible
// ends, composed (NFC), and its folded key that, narrowed (NFKC) and case-folded. A key shares the
// line's own characters where normalizing changes nothing, so most lines cost no string of their own;
// it is valid while the line lies where it does.
QString composed(QStringView text) {
    return QString::fromRawData(text.data(), static_cast<int>(text.size())).normalized(QString::NormalizationForm_C);
}

QString composedKey(QStringView line) { return composed(withoutInvisibleEnds(line)); }

QString foldedKey(const QString& composedKey) {
    return composedKey.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// ASCII and the CJK ideographs of the two main blocks: none of them is changed by composing or
// narrowing, nor takes part in a composition with its neighbour, and only the ASCII capitals fold. A
// line of these alone, as most are, is hashed in place, without a string of its own.
bool keptAsItStands(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x80 || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF);
}

// The hashes of a line's two keys, as qHash gives them for the keys' own strings.
struct KeyHashes {
    uint composed;
    uint folded;
};

KeyHashes keyHashes(QStringView line) {
    const QStringView trimmed = withoutInvisibleEnds(line);
    if (!std::all_of(trimmed.begin(), trimmed.end(), keptAsItStands)) {
        const QString key = composed(trimmed);
        return {qHash(QStringView(key)), qHash(QStringView(foldedKey(key)))};
    }
    const uint hash = qHash(trimmed);
    const auto capital = [](QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); };
    if (std::none_of(trimmed.begin(), trimmed.end(), capital)) return {hash, hash};
    QVarLengthArray<QChar, 128> folded(static_cast<int>(trimmed.size()));
    std::transform(trimmed.begin(), trimmed.end(), folded.begin(),
                   [&](QChar c) { return capital(c) ? QChar(c.unicode() + (u'a' - u'A')) : c; });
    return {hash, qHash(QStringView(folded.data(), folded.size()))};
}

// A line's hash and its number in one word, hash above: sorted, the lines of a hash come together in
// the order of their numbers.
using HashedLine = quint64;
HashedLine hashedLine(uint hash, int index) { return quint64(hash) << 32 | quint64(quint32(index)); }
uint hashOf(HashedLine line) { return uint(line >> 32); }
int indexOf(HashedLine line) { return int(quint32(line)); }

// Calls `group(from, to)` for every run of more than one line of the same hash.
template <typename Group>
void forEachGroup(std::vector<HashedLine>& hashed, Group group) {
    std::sort(hashed.begin(), hashed.end());
    for (auto from = hashed.begin(); from != hashed.end();) {
        const auto to = std::find_if(from, hashed.end(), [&](HashedLine h) { return hashOf(h) != hashOf(*from); });
        if (to - from > 1) group(from, to);
        from = to;
    }
}

// Lines of one composed key are one chat; what tells them apart is the likeness the box names.
Likeness likenessOf(QStringView first, QStringView later) {
    if (first == later) return Likeness::Same;
    if (withoutInvisibleEnds(first) == withoutInvisibleEnds(later)) return Likeness::Trimmed;
    if (composed(first) == composed(later)) return Likeness::Composed;
    return Likeness::TrimmedAndComposed;
}

// In a group of one hash, each line is the first of its key or like the first line of its key before
// it; a line without a key is left out. Only a collision puts two keys in one group, so the firsts are
// few whatever the group's size.
template <typename Key, typename Pair>
void pairsInGroup(std::vector<HashedLine>::const_iterator from, std::vector<HashedLine>::const_iterator to, Key keyOf,
                  Pair pair) {
    std::vector<std::pair<int, QString>> firsts;
    for (auto line = from; line != to; ++line) {
        const int index = indexOf(*line);
        const std::optional<QString> key = keyOf(index);
        if (!key) continue;
        const auto same = std::find_if(firsts.begin(), firsts.end(), [&](const auto& f) { return f.second == *key; });
        if (same == firsts.end())
            firsts.emplace_back(index, *key);
        else
            pair(same->first, index);
    }
}

}  // namespace

// Each line's hash and number, 8 bytes a line, and the hash of its folded key, 4 more, where a set
// of the lines' own strings would take some 80: at 100,000 contacts the check holds 1.2 MiB for a
// moment, not 8. Lines of the same hash are then compared by their keys, so a collision is never taken
// for a repeat.
std::vector<RepeatedContact> repeatedContacts(const TextLines& lines) {
    std::vector<HashedLine> hashed;
    std::vector<uint> folded;
    hashed.reserve(static_cast<std::size_t>(lines.size()));
    folded.reserve(static_cast<std::size_t>(lines.size()));
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        const KeyHashes hashes = keyHashes(line.view());
        hashed.push_back(hashedLine(hashes.composed, line.index()));
        folded.push_back(hashes.folded);
    }
    std::vector<RepeatedContact> repeats;
    // One chat for certain: the later lines are paired with the first line of their composed key.
    std::vector<bool> sameChat(static_cast<std::size_t>(lines.size()), false);
    forEachGroup(hashed, [&](auto from, auto to) {
        pairsInGroup(
            from, to, [&](int index) { return std::optional<QString>(composedKey(lines.viewAt(index))); },
            [&](int first, int later) {
                sameChat[static_cast<std::size_t>(later)] = true;
                repeats.push_back({first, later, likenessOf(lines.viewAt(first), lines.viewAt(later))});
            });
    });
    // Alike in width or case: the lines left are each the first of their composed key, so the first
    // line of a folded key, which no line of its composed key comes before, is always among them. The
    // lines go in their own order again, as for the first sort: in the order of the composed hashes,
    // the folded ones take std::sort markedly longer.
    for (std::size_t i = 0; i < folded.size(); ++i) hashed[i] = hashedLine(folded[i], static_cast<int>(i));
    forEachGroup(hashed, [&](auto from, auto to) {
        pairsInGroup(
            from, to,
            [&](int index) -> std::optional<QString> {
                if (sameChat[static_cast<std::size_t>(index)]) return std::nullopt;
                return foldedKey(composedKey(lines.viewAt(index)));
            },
            [&](int first, int later) {
                repeats.push_back({first, later, Likeness::WidthOrCase});
            });
    });
    std::sort(repeats.begin(), repeats.end(),
              [](const RepeatedContact& a, const RepeatedContact& b) { return a.later < b.later; });
    return repeats;
}

namespace {

bool certain(const RepeatedContact& r) { return r.likeness != Likeness::WidthOrCase; }

QList<int> laterLines(const std::vector<RepeatedContact>& repeats, bool near) {
    QList<int> later;
    for (const RepeatedContact& r : repeats)
        if (certain(r) != near) later << r.later;
    return later;
}

const RepeatedContact* firstOf(const std::vector<RepeatedContact>& repeats, bool near) {
    const auto found = std::find_if(repeats.begin(), repeats.end(), [&](const auto& r) { return certain(r) != near; });
    return found == repeats.end() ? nullptr : &*found;
}

// What the box says the two lines differ in; the same text has a wording of its own.
QString differenceOf(Likeness likeness) {
    switch (likeness) {
        case Likeness::Same: break;
        case Likeness::Trimmed: return QStringLiteral("只差首尾的空格");
        case Likeness::Composed: return QStringLiteral("只差字符的组合方式");
        case Likeness::TrimmedAndComposed: return QStringLiteral("只差首尾的空格和字符的组合方式");
        case Likeness::WidthOrCase: return QStringLiteral("只差全角半角或大小写");
    }
    return QString();
}

// The line as the box shows it: its invisible ends would only show as nothing.
QString shownLine(const TextLines& lines, int index) {
    return shortened(withoutInvisibleEnds(lines.viewAt(index)).toString());
}

// The first clause says what is wrong and where, as the status bar shows it: no comma in it but those
// of the contact's own text.
QString warningFor(const TextLines& lines, const RepeatedContact& r) {
    const QString first = QString::number(r.first + 1), later = QString::number(r.later + 1);
    switch (r.likeness) {
        case Likeness::Same:
            return QStringLiteral("%1第 %2 行和第 %3 行都是“%4”，同一个聊天会收到两遍消息，请删除重复的行")
                .arg(contactEditorName(), first, later, shortened(lines.at(r.later)));
        case Likeness::WidthOrCase:
            return QStringLiteral(
                       "%1第 %2 行“%3”和第 %4 行“%5”%6，若是同一个人，对方会收到两遍消息，请删除重复的行；"
                       "若是两个不同的联系人，请点击“仍按原样发送”")
                .arg(contactEditorName(), first, shownLine(lines, r.first), later, shownLine(lines, r.later),
                     differenceOf(r.likeness));
        case Likeness::Trimmed:
        case Likeness::Composed:
        case Likeness::TrimmedAndComposed: break;
    }
    return QStringLiteral("%1第 %2 行和第 %3 行%4（都是“%5”），同一个聊天会收到两遍消息，请删除重复的行")
        .arg(contactEditorName(), first, later, differenceOf(r.likeness), shownLine(lines, r.first));
}

std::optional<QString> warningOfFirst(const TextLines& lines, const std::vector<RepeatedContact>& repeats, bool near) {
    const RepeatedContact* r = firstOf(repeats, near);
    if (!r) return std::nullopt;
    return warningFor(lines, *r);
}

// Every text that goes out is a contact line (the search) or an outgoing text. An outgoing text is a
// message line, with the name box the last two characters of a contact line and a space before it;
// that cut never parts a surrogate pair, so the outgoing texts are whole exactly when the contact and
// message lines are, and each fault is named where the user can mend it.
std::optional<QString> lineCheck(const SendRequest& r, NearRepeats near) {
    const TextLines contacts(r.contactText);
    if (auto warning = blankContactLines(contacts)) return warning;
    if (auto warning = unsendableLine(contactEditorName(), contacts)) return warning;
    if (auto warning = contactWithControlCharacter(contacts)) return warning;
    const std::vector<RepeatedContact> repeats = repeatedContacts(contacts);
    if (auto warning = warningOfFirst(contacts, repeats, false)) return warning;
    const TextLines messages(r.messageText);
    if (r.severalLines && onlyBlankLines(messages))
        return QStringLiteral("%1只有空白行，请填入要发送的消息").arg(messageEditorName());
    if (auto warning =
            unsendableLine(messageEditorName(), messages, r.severalLines ? BlankLines::Dropped : BlankLines::Sent))
        return warning;
    if (auto warning = fileLineCheck(messages, r.severalLines)) return warning;
    if (near == NearRepeats::Refused) return warningOfFirst(contacts, repeats, true);
    return std::nullopt;
}

}  // namespace

std::optional<QString> firstFailedCheck(const SendRequest& r, NearRepeats near) {
    if (r.contactText.isEmpty()) return QStringLiteral("联系人为空");
    if (r.messageText.isEmpty()) return QStringLiteral("发送内容为空");
    if (!r.clientSnappedLeft) return QStringLiteral("微信主程序未吸附到左屏幕");
    if (!r.toolSnappedRight) return QStringLiteral("Pakto程序未吸附到右屏幕");
    if (!r.sendHotkeyConfirmed) return QStringLiteral("微信发送快捷键未设置为Ctrl+Enter");
    return lineCheck(r, near);
}

// Every line is a search, so a line that is an earlier one opens the same chat again, and that person
// gets every message twice. A line is the same whatever its invisible ends and however its characters
// are composed: a list copied from a spreadsheet brings such ends along, and WeChat finds the same
// chat for both. Lines alike only in width or case may be two people, so only the user can tell.
QList<int> laterCopies(const TextLines& contacts) { return laterLines(repeatedContacts(contacts), false); }

QList<int> laterNearCopies(const TextLines& contacts) { return laterLines(repeatedContacts(contacts), true); }

std::optional<QString> repeatedContactWarning(const TextLines& contacts) {
    return warningOfFirst(contacts, repeatedContacts(contacts), false);
}

std::optional<RepeatRefusal> repeatRefusal(const TextLines& contacts, const QString& warning) {
    const std::vector<RepeatedContact> repeats = repeatedContacts(contacts);
    for (const bool near : {false, true}) {
        const RepeatedContact* r = firstOf(repeats, near);
        if (r && warningFor(contacts, *r) == warning) return RepeatRefusal{laterLines(repeats, near), near};
    }
    return std::nullopt;
}

}  // namespace pakto
