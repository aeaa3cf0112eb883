#pragma once
// How files come into 「消息内容」: the file dialog of 「添加文件…」 and a drop from the file manager
// both write one file line per file (file_lines.h) where the user put them, as one step of the
// editor's undo. A drop that brings no local file is the editor's own, as it always was.

#include <QObject>
#include <QStringList>
#include <QTextCursor>
#include <functional>

class QTextEdit;

namespace pakto {

// The lines for `paths` at `at`, each on a line of its own, or after the file line `at` lies inside;
// the cursor ends after them. A file whose
// name holds a line break is left out, and a 「警告」 box says so.
void insertFileLines(QTextEdit& editor, QTextCursor at, const QStringList& paths, bool severalLines);

// The platform's file dialog, several files at once; the chosen ones go in at the editor's cursor.
void addFilesFromDialog(QTextEdit& editor, bool severalLines);

// Takes the drops of local files on `editor` (on its viewport, where Qt delivers them) and writes
// their lines where they fall; `severalLines` is read at each drop.
class FileDrops : public QObject {
public:
    FileDrops(QTextEdit& editor, std::function<bool()> severalLines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit& editor_;
    QObject* viewport_;
    std::function<bool()> severalLines_;
};

}  // namespace pakto
