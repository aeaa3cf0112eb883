#include "batch_text.h"

#include <algorithm>
#include <stdexcept>

#include "escaped_text.h"

namespace pakto {

namespace {

bool isLineBoundary(QChar c) {
    switch (c.unicode()) {
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x001C:
        case 0x001D:
        case 0x001E:
        case 0x0085:
        case 0x2028:
        case 0x2029: return true;
        default: return false;
    }
}

bool isPairedSurrogateAt(QStringView s, int i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
}

// Half of a surrogate pair has no UTF-8 form: it is shown by number, and each run between such
// halves is converted and escaped in one go, so a message of many megabytes costs one pass.
void appendItem(std::string& out, const QString& item) {
    const int n = item.size();
    int runStart = 0;
    auto flushRun = [&](int end) {
        if (end > runStart) appendEscaped(out, item.mid(runStart, end - runStart).toStdString(), EscapeRule::Terminal);
    };
    for (int i = 0; i < n; ++i) {
        if (isPairedSurrogateAt(item, i)) {
            ++i;
            continue;
        }
        if (!item.at(i).isSurrogate()) continue;
        flushRun(i);
        appendUnicodeEscape(out, item.at(i).unicode());
        runStart = i + 1;
    }
    flushRun(n);
}

// The line of `text` that starts at `start`: its length, and where the line after it starts (the end
// of the text when it has no more lines).
struct LineFrom {
    int length;
    int next;
};
LineFrom lineFrom(const QString& text, int start) {
    const int n = text.size();
    for (int i = start; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isLineBoundary(c)) continue;
        const bool crlf = c == '\r' && i + 1 < n && text.at(i + 1) == '\n';
        return {i - start, crlf ? i + 2 : i + 1};
    }
    return {n - start, n};
}

// Calls `line(start, length, next)` for each line in order, `next` being where the line after it
// starts; returns false from `line` to stop early.
template <typename LineFn>
void forEachLine(const QString& text, LineFn line) {
    for (int start = 0; start < text.size();) {
        const LineFrom found = lineFrom(text, start);
        if (!line(start, found.length, found.next)) return;
        start = found.next;
    }
}

}  // namespace

QStringList splitLines(const QString& text) {
    QStringList lines;
    forEachLine(text, [&](int start, int length, int) {
        lines << text.mid(start, length);
        return true;
    });
    return lines;
}

QStringList splitMessages(const QString& text) {
    QStringList messages;
    QString message;
    bool open = false;
    forEachLine(text, [&](int start, int length, int) {
        const QStringView line = QStringView(text).mid(start, length);
        if (isBlankLine(line)) {
            if (open) messages << message;
            message.clear();
            open = false;
            return true;
        }
        if (open) message += QLatin1Char('\n');
        message.append(line);
        open = true;
        return true;
    });
    if (open) messages << message;
    return messages;
}

TextLines::TextLines(const QString& text) : text_(text) {
    forEachLine(text, [&](int start, int, int) {
        if (count_ % kMarkEvery == 0) marks_.push_back(start);
        ++count_;
        return true;
    });
}

TextLines::TextLines(std::initializer_list<QString> lines) : TextLines(QStringList(lines)) {}

TextLines::TextLines(const QStringList& lines) : count_(static_cast<int>(lines.size())), given_(lines) {}

TextLines::Place TextLines::placeOf(int index) const {
    if (index < 0 || index > count_) throw std::out_of_range("TextLines: no such line");
    if (!given_.isEmpty() || index == count_) return {index, 0, 0, 0};
    const int mark = index / kMarkEvery;
    Place place{mark * kMarkEvery, marks_.at(static_cast<std::size_t>(mark)), 0, 0};
    const LineFrom found = lineFrom(text_, place.start);
    place.length = found.length;
    place.next = found.next;
    while (place.index < index) place = after(place);
    return place;
}

TextLines::Place TextLines::after(const Place& place) const {
    if (!given_.isEmpty() || place.index + 1 >= count_) return {place.index + 1, 0, 0, 0};
    const LineFrom found = lineFrom(text_, place.next);
    return {place.index + 1, place.next, found.length, found.next};
}

QStringView TextLines::viewOf(const Place& place) const {
    if (place.index >= count_) throw std::out_of_range("TextLines: no such line");
    if (!given_.isEmpty()) return given_.at(place.index);
    return QStringView(text_).mid(place.start, place.length);
}

QStringView TextLines::viewAt(int index) const { return viewOf(placeOf(index)); }

QStringList TextLines::mid(int from, int count) const {
    QStringList out;
    if (from >= size() || count <= 0) return out;
    for (auto line = const_iterator(*this, from); line != end() && line.index() < from + count; ++line) out << *line;
    return out;
}

int startOfLine(const QString& text, int index) {
    int found = 0, seen = 0;
    if (index <= 0) return 0;
    forEachLine(text, [&](int, int, int next) {
        found = next;
        return ++seen < index;
    });
    return found;
}

std::vector<int> startsOfLines(const QString& text, const std::vector<int>& indexes) {
    std::vector<int> starts;
    starts.reserve(indexes.size());
    auto wanted = indexes.begin();
    for (; wanted != indexes.end() && *wanted <= 0; ++wanted) starts.push_back(0);
    int seen = 0, found = 0;
    forEachLine(text, [&](int, int, int next) {
        found = next;
        ++seen;
        for (; wanted != indexes.end() && *wanted == seen; ++wanted) starts.push_back(found);
        return wanted != indexes.end();
    });
    for (; wanted != indexes.end(); ++wanted) starts.push_back(found);
    return starts;
}

QString lastTwoCharacters(const QString& contact) {
    int begin = contact.size();
    for (int taken = 0; taken < 2 && begin > 0; ++taken) {
        --begin;
        if (begin > 0 && contact.at(begin).isLowSurrogate() && contact.at(begin - 1).isHighSurrogate()) --begin;
    }
    return contact.mid(begin);
}

QString outgoingText(const QString& contact, const QString& message, bool addName) {
    if (!addName) return message;
    return lastTwoCharacters(contact) + QLatin1Char(' ') + message;
}

// The cut never parts a surrogate pair: the box shows the character before it whole or not at all. A
// message of several lines shows its first, so that the box's sentence stays one paragraph.
QString shortened(const QString& text) {
    constexpr int kShown = 40;
    const int lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd >= 0 && lineEnd <= kShown) return text.left(lineEnd) + QStringLiteral("……");
    if (text.size() <= kShown) return text;
    const int cut = isPairedSurrogateAt(text, kShown - 1) ? kShown - 1 : kShown;
    return text.left(cut) + QStringLiteral("……");
}

bool isInvisibleCharacter(QChar c) {
    const QChar::Category category = c.category();
    return c.isSpace() || category == QChar::Other_Format || category == QChar::Other_Control;
}

bool isBlankLine(QStringView line) { return std::all_of(line.begin(), line.end(), isInvisibleCharacter); }

QStringView withoutInvisibleEnds(QStringView line) {
    int from = 0, to = static_cast<int>(line.size());
    while (from < to && isInvisibleCharacter(line.at(from))) ++from;
    while (to > from && isInvisibleCharacter(line.at(to - 1))) --to;
    return line.mid(from, to - from);
}

int characterPosition(QStringView line, int index) {
    int position = 1;
    for (int i = 0; i < index; ++i) {
        if (isPairedSurrogateAt(line, i)) ++i;
        ++position;
    }
    return position;
}

std::optional<UnsendableCharacter> firstUnsendableCharacter(QStringView line) {
    for (int i = 0; i < line.size(); ++i) {
        if (isPairedSurrogateAt(line, i)) {
            ++i;
            continue;
        }
        const QChar c = line.at(i);
        if (c.isNull() || c.isSurrogate()) return UnsendableCharacter{characterPosition(line, i), c.unicode()};
    }
    return std::nullopt;
}

QString successLine(const QString& contact) { return QStringLiteral("成功发送消息给%1.").arg(contact); }

QString successDisplay(const QStringList& log) {
    QString text;
    for (const QString& line : log) text += line + QLatin1Char('\n');
    return text;
}

void writeDiagnosticLine(const TextLines& items, const std::function<void(const std::string&)>& write) {
    std::string piece = "[";
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (item.index() > 0) piece += ", ";
        piece += '"';
        appendItem(piece, *item);
        piece += '"';
        write(piece);
        piece.clear();
    }
    write(piece + "]");
}

std::string diagnosticLine(const TextLines& items) {
    std::string line;
    writeDiagnosticLine(items, [&](const std::string& piece) { line += piece; });
    return line;
}

}  // namespace pakto
