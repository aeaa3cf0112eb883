#pragma once
// After a stop, the contacts served completely leave the contact editor, so that sending again
// reaches only those who have not had their messages: one step of the editor's own undo, so Ctrl+Z
// brings them back and the user's text is never lost.

#include <QList>
#include <QString>
#include <QTextEdit>

namespace pakto {

// Removes the first `served` lines of the editor, with the line breaks after them, when the editor
// still holds `textAtSend`, the text the batch was read from; otherwise leaves it as it is and
// returns false.
bool removeServedLines(QTextEdit& editor, const QString& textAtSend, int served);
// The same for the lines numbered `lines` (from 0, in any order), each with the line break after it.
bool removeLines(QTextEdit& editor, const QString& textAtSend, QList<int> lines);

}  // namespace pakto
