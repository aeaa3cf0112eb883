#include "served_lines.h"

#include <QTextCursor>
#include <algorithm>
#include <vector>

#include "batch_text.h"

namespace pakto {

// The editor's positions are those of its plain text: every line break, of whatever kind, is one
// character in both.
namespace {

bool endsWithLineBreak(const QString& text) {
    return splitLines(text + QLatin1Char('x')).size() > splitLines(text).size();
}

}  // namespace

// Last line first, so that the positions of the lines still to go stay as they were in `textAtSend`;
// where those lines start is found in one pass over the text, however many go. A last line that goes
// leaves the break before it at the end, which the text did not have.
bool removeLines(QTextEdit& editor, const QString& textAtSend, QList<int> lines) {
    if (lines.isEmpty() || editor.toPlainText() != textAtSend) return false;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::vector<int> bounds;  // where each line starts and where the line after it does
    bounds.reserve(static_cast<std::size_t>(lines.size()) * 2);
    for (const int line : lines) {
        if (bounds.empty() || bounds.back() != line) bounds.push_back(line);
        bounds.push_back(line + 1);
    }
    const std::vector<int> starts = startsOfLines(textAtSend, bounds);
    const auto startOf = [&](int line) {
        return starts[static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), line) - bounds.begin())];
    };
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        cursor.setPosition(startOf(*line));
        cursor.setPosition(startOf(*line + 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    if (!endsWithLineBreak(textAtSend) && endsWithLineBreak(editor.toPlainText())) {
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar();
    }
    cursor.endEditBlock();
    return true;
}

bool removeServedLines(QTextEdit& editor, const QString& textAtSend, int served) {
    QList<int> lines;
    for (int line = 0; line < served; ++line) lines << line;
    return removeLines(editor, textAtSend, lines);
}

}  // namespace pakto
