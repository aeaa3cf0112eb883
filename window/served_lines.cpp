#include "served_lines.h"

#include <QTextCursor>

#include "batch_text.h"

namespace pakto {

// The editor's positions are those of its plain text: every line break, of whatever kind, is one
// character in both.
bool removeServedLines(QTextEdit& editor, const QString& textAtSend, int served) {
    if (served <= 0 || editor.toPlainText() != textAtSend) return false;
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(startOfLine(textAtSend, served), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    return true;
}

}  // namespace pakto
