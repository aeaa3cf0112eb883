#include "batch_text.h"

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

// Characters that a terminal or a line-based reader would act on rather than show.
bool needsEscape(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || QChar::isSurrogate(u);
}

void appendUnicodeEscape(std::string& out, char16_t u) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
}

const char* shortEscape(char16_t u) {
    switch (u) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

bool isPairedSurrogateAt(const QString& s, int i) {
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
}

// Copies runs of plain characters in one conversion each, so a message of many megabytes costs one
// pass and not one allocation per character.
void appendEscaped(std::string& out, const QString& item) {
    const int n = item.size();
    int runStart = 0;
    auto flushRun = [&](int end) {
        if (end > runStart) out += item.mid(runStart, end - runStart).toStdString();
    };
    for (int i = 0; i < n; ++i) {
        if (isPairedSurrogateAt(item, i)) {
            ++i;
            continue;
        }
        const char16_t u = item.at(i).unicode();
        const char* escape = shortEscape(u);
        if (!escape && !needsEscape(u)) continue;
        flushRun(i);
        if (escape)
            out += escape;
        else
            appendUnicodeEscape(out, u);  // a lone surrogate has no UTF-8 form: it is shown by number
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

std::optional<UnsendableCharacter> firstUnsendableCharacter(const QString& line) {
    int position = 0;
    for (int i = 0; i < line.size(); ++i) {
        ++position;
        if (isPairedSurrogateAt(line, i)) {
            ++i;
            continue;
        }
        const QChar c = line.at(i);
        if (c.isNull() || c.isSurrogate()) return UnsendableCharacter{position, c.unicode()};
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
        appendEscaped(piece, items.at(i));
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
