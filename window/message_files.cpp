#include "message_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTextBlock>
#include <QTextEdit>
#include <QUrl>
#include <algorithm>
#include <utility>

#include "batch_text.h"
#include "file_lines.h"

namespace pakto {

namespace {

QString textBefore(const QTextCursor& at) {
    QTextCursor before(at);
    before.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    return before.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QString textAfter(const QTextCursor& at) {
    QTextCursor after(at);
    after.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return after.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The local files a drop brings, in its order; nothing when any of it is something else (a web
// link, a text), which the editor takes as it always did.
QStringList localFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (!url.isLocalFile()) return {};
        paths << url.toLocalFile();
    }
    return paths;
}

// The box names the first file left out; its line breaks show as spaces, so the name stays one line.
// It opens once the drop has returned: the file manager that dragged waits for that return, and would
// hang behind the box until it is closed.
void warnOfLineBreakIn(QTextEdit& editor, const QString& path) {
    const QString name = splitLines(QFileInfo(path).fileName()).join(QLatin1Char(' '));
    const QString text = QStringLiteral("文件“%1”的名字里有换行，无法写成一行，没有添加，请给它改名后再添加").arg(name);
    QMetaObject::invokeMethod(
        &editor,
        [&editor, text] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok, editor.window());
            box.exec();
        },
        Qt::QueuedConnection);
}

// A place inside a file line moves to the line's end: cut there, the line's start would name some
// other file, or none, and its end would go out as a text.
void keepFileLineWhole(QTextCursor& at) {
    const QString line = at.block().text();
    if (isFileLine(line) && at.positionInBlock() > 0) at.movePosition(QTextCursor::EndOfBlock);
}

}  // namespace

// A selection is kept, not replaced: the lines go in at its start, as a file is never meant to
// stand in for the text the user had marked.
void insertFileLines(QTextEdit& editor, QTextCursor at, const QStringList& paths, bool severalLines) {
    QStringList fitting;
    for (const QString& path : paths)
        if (fitsOnALine(path)) fitting << path;
    if (!fitting.isEmpty()) {
        at.setPosition(at.selectionStart());
        keepFileLineWhole(at);
        at.insertText(fileLinesToInsert(textBefore(at), textAfter(at), fitting, severalLines));
        editor.setTextCursor(at);
    }
    const auto unfit = std::find_if_not(paths.begin(), paths.end(), fitsOnALine);
    if (unfit != paths.end()) warnOfLineBreakIn(editor, *unfit);
}

void addFilesFromDialog(QTextEdit& editor, bool severalLines) {
    const QStringList paths = QFileDialog::getOpenFileNames(editor.window(), QStringLiteral("添加文件"));
    insertFileLines(editor, editor.textCursor(), paths, severalLines);
    editor.setFocus();
}

FileDrops::FileDrops(QTextEdit& editor, std::function<bool()> severalLines)
    : QObject(&editor), editor_(editor), viewport_(editor.viewport()), severalLines_(std::move(severalLines)) {
    viewport_->installEventFilter(this);
}

// The viewport is compared by the address it had: as the editor goes, its viewport's last events come
// here after the editor has stopped being one.
bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport_) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localFiles(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = localFiles(drop->mimeData());
            if (paths.isEmpty()) return false;
            insertFileLines(editor_, editor_.cursorForPosition(drop->pos()), paths, severalLines_());
            drop->acceptProposedAction();
            editor_.setFocus();
            return true;
        }
        default: return false;
    }
}

}  // namespace pakto
