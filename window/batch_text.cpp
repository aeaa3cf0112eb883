#include "batch_text.h"

#include "escaped_text.h"

namespace pakto {

namespace {

// These boundaries are single UTF-16 units outside the surrogate range, so units can be tested one
// at a time. CR and LF both match here; lineFrom joins them when they stand together.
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

bool isPairedSurrogateAt(const QString& s, int i) {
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

// Calls `line(start, length, next)` for each line in order, `next` being where the line after it
// starts; returns false from `line` to stop early.
template <typename LineFn>
void forEachLine(const QString& text, LineFn line) {
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (!isLineBoundary(c)) continue;
        const int length = i - start;
        if (c == '\r' && i + 1 < n && text.at(i + 1) == '\n') ++i;
        if (!line(start, length, i + 1)) return;
        start = i + 1;
    }
    if (start < n) line(start, n - start, n);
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

// Counted first, so that the list is taken once, at its size.
TextLines::TextLines(const QString& text) : text_(text) {
    std::size_t count = 0;
    forEachLine(text, [&](int, int, int) { return ++count, true; });
    lines_.reserve(count);
    forEachLine(text, [&](int start, int length, int) {
        lines_.push_back({start, length});
        return true;
    });
}

TextLines::TextLines(std::initializer_list<QString> lines) : TextLines(QStringList(lines)) {}

// One after the other in one text; the spans say where each ends, so no separator is needed.
TextLines::TextLines(const QStringList& lines) {
    lines_.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString& line : lines) {
        lines_.push_back({static_cast<int>(text_.size()), static_cast<int>(line.size())});
        text_ += line;
    }
}

QString TextLines::at(int index) const {
    const Span& line = lines_.at(static_cast<std::size_t>(index));
    return text_.mid(line.start, line.length);
}

QStringList TextLines::mid(int from, int count) const {
    QStringList out;
    for (int i = from; i < from + count && i < size(); ++i) out << at(i);
    return out;
}

int startOfLine(const QString& text, int index) {
    int found = 0, seen = 0;
    if (index <= 0) return 0;
    // In "a\nb" index 1 stops with found at 2; index 2 runs out of lines and leaves 3, the text's
    // length.
    forEachLine(text, [&](int, int, int next) {
        found = next;
        return ++seen < index;
    });
    return found;
}

QString lastTwoCharacters(const QString& contact) {
    int begin = contact.size();
    for (int taken = 0; taken < 2 && begin > 0; ++taken) {
        --begin;
        // For "ab" followed by a surrogate pair, begin goes from 4 to 2 and then to 1, so "b" and
        // the pair are kept.
        if (begin > 0 && contact.at(begin).isLowSurrogate() && contact.at(begin - 1).isHighSurrogate()) --begin;
    }
    return contact.mid(begin);
}

QString outgoingText(const QString& contact, const QString& message, bool addName) {
    if (!addName) return message;
    return lastTwoCharacters(contact) + QLatin1Char(' ') + message;
}

QString shortened(const QString& text) {
    constexpr int kShown = 40;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("……");
}

bool isBlankLine(const QString& line) {
    for (const QChar c : line) {
        const QChar::Category category = c.category();
        if (!c.isSpace() && category != QChar::Other_Format && category != QChar::Other_Control) return false;
    }
    return true;
}

int characterPosition(const QString& line, int index) {
    int position = 1;
    for (int i = 0; i < index; ++i) {
        if (isPairedSurrogateAt(line, i)) ++i;
        ++position;
    }
    return position;
}

std::optional<UnsendableCharacter> firstUnsendableCharacter(const QString& line) {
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
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) piece += ", ";
        piece += '"';
        appendItem(piece, items.at(i));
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
