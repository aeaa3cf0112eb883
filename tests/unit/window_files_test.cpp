// Files come into 「消息内容」 as a user brings them: through 「添加文件…」 and the file dialog it opens,
// or dropped from the file manager. Each file is a line of its own where the cursor or the drop was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include "file_fixture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

// Chinese reaches a field as the input method commits it.
void typeThroughInputMethod(QWidget* field, const QString& text) {
    QInputMethodEvent committed;
    committed.setCommitString(text);
    QApplication::sendEvent(field, &committed);
}

// The file dialog, once it is up, as the user works it: the focus is in its file name field, where
// the folder is typed and Enter opens it, then the files' names, quoted, and Enter chooses them.
void chooseInDialog(const QString& folder, const QString& names) {
    QTimer::singleShot(0, [=] {
        Window::waitUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
        QWidget* field = QApplication::activeModalWidget()->focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, folder);
        QTest::keyClick(field, Qt::Key_Return);
        typeThroughInputMethod(field, names);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

void putCursorAtTheEnd(QTextEdit* editor) {
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
}

TEST_F(Window, AddFileWritesALineForEachChosenFileAtTheCursor) {
    const struct {
        const char* name;
        bool severalLines;
        const char* between;  // between the text and the first file, and between the files
    } cases[] = {
        {"one message a line", false, "\n"},
        {"messages of several lines: each file a message of its own", true, "\n\n"},
    };
    form.show();
    for (const auto& c : cases) {
        test::FileFolder folder;
        const QString poster = folder.file(u("海报.png")), prices = folder.file(u("价目表.pdf"));
        form.checkBox_multi_line->setChecked(c.severalLines);
        form.textEdit_message_need_to_send->setPlainText(u("通知"));
        putCursorAtTheEnd(form.textEdit_message_need_to_send);
        chooseInDialog(folder.at(u("")), u("\"海报.png\" \"价目表.pdf\""));
        QTest::mouseClick(form.btn_add_file, Qt::LeftButton);
        EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(),
                  u("通知%1[文件] %2%1[文件] %3").arg(u(c.between), poster, prices))
            << c.name;
        EXPECT_EQ(form.focusWidget(), form.textEdit_message_need_to_send) << "the user goes on typing";
    }
}

// A drop where the text ends, at the point the editor itself shows the cursor there.
QPoint endOfText(QTextEdit* editor) {
    QTextCursor end = editor->textCursor();
    end.movePosition(QTextCursor::End);
    return editor->cursorRect(end).center();
}

// A drop at the place where the editor shows the cursor before character `position`.
QPoint beforeCharacter(QTextEdit* editor, int position) {
    QTextCursor at = editor->textCursor();
    at.setPosition(position);
    return editor->cursorRect(at).center();
}

bool dropAt(QTextEdit* editor, QMimeData& mime, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &dropped);
    return dropped.isAccepted();
}

bool drop(QTextEdit* editor, QMimeData& mime) { return dropAt(editor, mime, endOfText(editor)); }

TEST_F(Window, FilesDroppedFromTheFileManagerAreWrittenAsFileLines) {
    test::FileFolder folder;
    const QString poster = folder.file(u("海报.png")), prices = folder.file(u("价目表.pdf"));
    form.show();
    form.textEdit_message_need_to_send->setPlainText(u("通知"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(poster), QUrl::fromLocalFile(prices)});
    files.setText(QUrl::fromLocalFile(poster).toString());  // file managers offer the address as text too
    EXPECT_TRUE(drop(form.textEdit_message_need_to_send, files));
    EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(), u("通知\n[文件] %1\n[文件] %2").arg(poster, prices));
}

// Cut in two, the line would name another file or none, and its end would go out as a text.
TEST_F(Window, AFileDroppedInsideAFileLineGoesOnTheLineAfterIt) {
    test::FileFolder folder;
    const QString poster = folder.file(u("海报.png")), prices = folder.file(u("价目表.pdf"));
    form.show();
    const QString text = u("通知\n[文件] %1\n再见").arg(poster);
    form.textEdit_message_need_to_send->setPlainText(text);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(prices)});
    const int insidePath = text.indexOf(u(".png"));
    EXPECT_TRUE(dropAt(form.textEdit_message_need_to_send, files,
                       beforeCharacter(form.textEdit_message_need_to_send, insidePath)));
    EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(),
              u("通知\n[文件] %1\n[文件] %2\n再见").arg(poster, prices));
}

// A file whose name holds a line break would become two lines: the first may name another file, which
// would go out in its place, and the rest a text. It is left out, and the box says so; the other files
// of the drop go in.
TEST_F(Window, AFileWhoseNameHoldsALineBreakIsLeftOut) {
    const char16_t* breaks[] = {u"\n", u"\u2028"};
    form.show();
    for (const char16_t* lineBreak : breaks) {
        test::FileFolder folder;
        folder.file(u("海报.png"));
        const QString odd = folder.file(u("海报.png") + QString::fromUtf16(lineBreak) + u("旧.png"));
        const QString prices = folder.file(u("价目表.pdf"));
        form.textEdit_message_need_to_send->setPlainText(u("通知"));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(odd), QUrl::fromLocalFile(prices)});
        const test::ModalBoxCatcher boxes;
        EXPECT_TRUE(drop(form.textEdit_message_need_to_send, files));
        EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(), u("通知\n[文件] %1").arg(prices));
        waitUntil([&] { return boxes.count() > 0; });
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.seen().title, u("警告"));
        EXPECT_EQ(boxes.seen().text,
                  u("文件“海报.png 旧.png”的名字里有换行，无法写成一行，没有添加，请给它改名后再添加"));
    }
}

// A drop that is not only local files (a web link, a text) is the editor's own, as it always was.
TEST_F(Window, OtherDropsAreTheEditorsOwn) {
    QMimeData text;
    text.setText(u("你好"));
    QMimeData link;
    link.setUrls({QUrl(u("https://example.com/海报.png"))});
    form.show();
    for (QMimeData* mime : {&text, &link}) {
        form.textEdit_message_need_to_send->setPlainText(u("通知"));
        drop(form.textEdit_message_need_to_send, *mime);
        EXPECT_FALSE(form.textEdit_message_need_to_send->toPlainText().contains(u("[文件]")))
            << form.textEdit_message_need_to_send->toPlainText().toStdString();
    }
    form.textEdit_message_need_to_send->setPlainText(u("通知"));
    drop(form.textEdit_message_need_to_send, text);
    EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(), u("通知你好"));
}

TEST_F(Window, AddFileIsClosedDuringABatch) {
    fill("A", "m1");
    holdBatchBefore("down Ctrl");
    startSend();
    waitUntilHeld();
    EXPECT_FALSE(form.btn_add_file->isEnabled());
    releaseBatch();
    waitForTheBatchsEnd();
    EXPECT_TRUE(form.btn_add_file->isEnabled());
}

}  // namespace
}  // namespace pakto
