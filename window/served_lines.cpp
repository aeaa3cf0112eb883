#include "served_lines.h"

#include <QTextCursor>
#include <algorithm>
#include <functional>

#include "batch_text.h"

namespace pakto {

// The editor's positions are those of its plain text: every line break, of whatever kind, is one
// character in both.
namespace {

bool endsWithLineBreak(const QString& text) {
    return splitLines(text + QLatin1Char('x')).size() > splitLines(text).size();
}

}  // namespace

// Last line first, so that the positions of the lines still to go stay as they were in `textAtSend`.
// A last line that goes leaves the break before it at the end, which the text did not have.
bool removeLines(QTextEdit& editor, const QString& textAtSend, QList<int> lines) {
    if (lines.isEmpty() || editor.toPlainText() != textAtSend) return false;
    std::sort(lines.begin(), lines.end(), std::greater<int>());
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    for (const int line : lines) {
        cursor.setPosition(startOfLine(textAtSend, line));
        cursor.setPosition(startOfLine(textAtSend, line + 1), QTextCursor::KeepAnchor);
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
