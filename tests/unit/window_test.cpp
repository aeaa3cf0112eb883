/*
 * Checks the main form from inside the process: how it is laid out, which requests it refuses, and
 * how it logs a batch. The sending tests fill the two editors, click Send and read the outcome in
 * four places: the modal box that was caught, the captured standard output, the form's own log,
 * and the desktop object that stands for the screen. Time is read from that desktop object too, so
 * a batch that would last hours can be checked for its exact length. The first test compares the
 * layout with a table; the later ones rely on properties it checks, such as the log's plain-text
 * format.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <vector>

#include "automation_error.h"
#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

TEST_F(Window, BuiltAsTheFormSays) {
    EXPECT_EQ(form.objectName(), "MainWindow");
    EXPECT_EQ(form.size(), QSize(516, 742));
    EXPECT_EQ(form.windowTitle(), u("Pakto主界面"));
    EXPECT_EQ(form.parent(), nullptr);
    EXPECT_EQ(QApplication::style()->objectName(), "fusion");

    // ASSERT rather than EXPECT, here and below, wherever the next line dereferences the result:
    // itemAt() returns null for an index out of range, and a fatal failure leaves the test before
    // that.
    ASSERT_EQ(form.verticalLayout_2->count(), 1);
    EXPECT_EQ(form.verticalLayout_2->itemAt(0)->layout(), form.verticalLayout);

    // The rows stand in the layout's order from top to bottom. A null name marks a row that is not
    // one named widget, and its kind then only labels it. A null text skips the text check, while
    // an empty one demands an empty text.
    const struct {
        const char* name;
        const char* kind;
        int minHeight;
        const char* text;
    } rows[] = {
        {"label", "QLabel", 0, "联系人列表(使用换行分隔):"},
        {"textEdit_contact_person_need_to_send", "QTextEdit", 0, ""},
        {"label_2", "QLabel", 0, "消息内容(使用换行分隔消息文本):"},
        {"textEdit_message_need_to_send", "QTextEdit", 0, ""},
        {nullptr, "add file", 0, nullptr},
        {"scrollArea_message", "QScrollArea", 80, nullptr},
        {"checkBox_right", "QCheckBox", 25, "是否将此应用吸附到屏幕右侧"},
        {"checkBox_left", "QCheckBox", 25, "是否将微信主窗口吸附到屏幕左侧"},
        {"checkBox_send_hotkey", "QCheckBox", 25, "是否将微信发送快捷键设置为Ctrl+Enter"},
        {"checkBox_add_name", "QCheckBox", 25, "是否自动在发送内容前添加名字的后两位"},
        {"checkBox_multi_line", "QCheckBox", 25, "一条消息可以有多行（消息之间空一行）"},
        {nullptr, "spacer", 0, nullptr},
        {nullptr, "buttons", 0, nullptr},
    };
    // The table has 13 rows, and the loop indexes table and layout with the same i. Whoever adds a
    // row to the form must change the table and both numbers together.
    ASSERT_EQ(form.verticalLayout->count(), 13);
    for (int i = 0; i < 13; ++i) {
        QLayoutItem* item = form.verticalLayout->itemAt(i);
        // This must come before the test for the buttons' row: both rows have no name and are
        // layouts, so the add-file row would match there too. The conversion to std::string
        // compares characters; two const char* would compare addresses.
        if (std::string(rows[i].kind) == "add file") {
            // 「添加文件…」 right under the message editor, at its left edge, as wide as its text.
            QLayout* row = item->layout();
            ASSERT_NE(row, nullptr);
            ASSERT_EQ(row->count(), 2);
            EXPECT_EQ(row->itemAt(0)->widget(), form.btn_add_file);
            EXPECT_NE(row->itemAt(1)->spacerItem(), nullptr);
            EXPECT_EQ(form.btn_add_file->text(), u("添加文件…"));
            EXPECT_TRUE(form.btn_add_file->isEnabled());
            continue;
        }
        // layout() is null for a spacer, so the row before the buttons, which has no name either,
        // falls through to the spacer check below.
        if (!rows[i].name && item->layout()) {
            // 「发送信息」 wide, 「停止发送」 beside it; only the stop is open during a batch.
            QLayout* row = item->layout();
            ASSERT_EQ(row->count(), 2);
            EXPECT_EQ(row->itemAt(0)->widget(), form.btn_send);
            EXPECT_EQ(row->itemAt(1)->widget(), form.btn_stop);
            for (QPushButton* b : {form.btn_send, form.btn_stop}) EXPECT_EQ(b->minimumSize(), QSize(0, 35));
            EXPECT_EQ(form.btn_send->text(), u("发送信息"));
            EXPECT_EQ(form.btn_stop->text(), u("停止发送"));
            EXPECT_TRUE(form.btn_send->isEnabled());
            EXPECT_FALSE(form.btn_stop->isEnabled());
            continue;
        }
        if (!rows[i].name) {
            QSpacerItem* spacer = item->spacerItem();
            ASSERT_NE(spacer, nullptr);
            EXPECT_EQ(spacer->sizeHint(), QSize(20, 20));
            EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
            EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
            continue;
        }
        QWidget* w = item->widget();
        ASSERT_NE(w, nullptr) << i;
        EXPECT_EQ(w->objectName(), rows[i].name);
        EXPECT_STREQ(w->metaObject()->className(), rows[i].kind);
        EXPECT_EQ(w->minimumSize(), QSize(0, rows[i].minHeight)) << rows[i].name;
        // Read through the meta-object, so labels and check boxes share one check. The editors'
        // own content is checked after the loop with toPlainText().
        if (rows[i].text) {
            EXPECT_EQ(w->property("text").toString(), u(rows[i].text)) << rows[i].name;
        }
        // The cast gives null for the other widget classes, so this touches the five check box
        // rows only.
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            EXPECT_FALSE(box->isChecked());
        }
    }
    for (QTextEdit* edit : {form.textEdit_contact_person_need_to_send, form.textEdit_message_need_to_send}) {
        EXPECT_FALSE(edit->acceptRichText());
        EXPECT_TRUE(edit->toPlainText().isEmpty());
    }
    EXPECT_EQ(form.label_message->minimumSize(), QSize(0, 80));
    EXPECT_EQ(form.label_message->text(), "");
    EXPECT_EQ(form.label_message->textFormat(), Qt::PlainText);
    EXPECT_EQ(form.scrollArea_message->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.scrollArea_message->widget()->layout()->itemAt(0)->widget(), form.label_message);

    EXPECT_EQ(form.menuBar()->objectName(), "menubar");
    EXPECT_TRUE(form.menuBar()->actions().isEmpty());
    EXPECT_EQ(form.statusBar()->objectName(), "statusbar");
    EXPECT_EQ(form.centralWidget()->objectName(), "centralwidget");
}

TEST_F(Window, EachWarningInOrderAndNothingSent) {
    const struct {
        QString contacts;
        QString messages;
        bool confirm;
        const char* warning;
    } cases[] = {
        {u(""), u(""), true, "联系人为空"},
        {u("A"), u(""), true, "发送内容为空"},
        {u("A"), u("m"), false, "微信主程序未吸附到左屏幕"},
        {u("张小明\n \n李雷\n"), u("你好"), true, "联系人列表第 2 行为空白，请删除空白行或填入联系人"},
        {u("张小明"), u("你好\n明天") + QChar(0) + u("见"), true,
         "消息内容第 2 行第 3 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
        {u("张小明\n李雷\n张小明"), u("你好"), true,
         "联系人列表第 1 行和第 3 行都是“张小明”，同一个聊天会收到两遍消息，请删除重复的行"},
        {u("张小") + QChar(0xD83D), u("你好"), true,
         "联系人列表第 1 行第 3 个字符是残缺的字符（U+D83D），无法完整发送，请删除该字符"},
    };
    for (const auto& c : cases) {
        // Used here for its third argument only; both texts are replaced right below.
        fill("", "", c.confirm);
        // Set directly: the editors keep a NUL and half a surrogate pair as they are.
        form.textEdit_contact_person_need_to_send->setPlainText(c.contacts);
        form.textEdit_message_need_to_send->setPlainText(c.messages);
        // Made before the click, since a modal box runs its own event loop inside clickSend()
        // until something closes it.
        ModalBoxCatcher catcher;
        const std::string out = test::captureStdout([&] { clickSend(); });
        EXPECT_EQ(catcher.count(), 1);
        EXPECT_EQ(catcher.seen().title, u("警告"));
        EXPECT_EQ(catcher.seen().text, u(c.warning));
        EXPECT_EQ(catcher.seen().icon, QMessageBox::Warning);
        EXPECT_FALSE(catcher.seen().hasParent);
        // A batch that starts prints its contacts and messages, so empty output shows that none
        // did.
        EXPECT_TRUE(out.empty()) << out;
    }
    // The remaining two warnings, each with just one box unticked: first the right one, then the
    // hotkey. The left one had its turn in the table.
    fill("A", "m", false);
    form.checkBox_left->setChecked(true);
    form.checkBox_send_hotkey->setChecked(true);
    ModalBoxCatcher right;
    clickSend();
    EXPECT_EQ(right.seen().text, u("Pakto程序未吸附到右屏幕"));
    form.checkBox_right->setChecked(true);
    form.checkBox_send_hotkey->setChecked(false);
    ModalBoxCatcher hotkey;
    clickSend();
    EXPECT_EQ(hotkey.seen().text, u("微信发送快捷键未设置为Ctrl+Enter"));

    // Checked after all the refused clicks: the log accumulates over batches, so a line from any
    // one of them would still be here.
    EXPECT_TRUE(desktop.events().empty());
    EXPECT_TRUE(form.message_box.isEmpty());
    EXPECT_EQ(form.label_message->text(), "");
}

// The box of a contact listed twice offers to remove the later copies: one step of the editor's undo,
// so Ctrl+Z brings them back. Nothing is sent either way.
TEST_F(Window, AContactListedTwiceMayHaveItsLaterCopiesRemovedAsOneUndoStep) {
    const struct {
        const char* contacts;
        const char* kept;
    } cases[] = {
        {"张小明\n李雷\n张小明\n王五\n李雷", "张小明\n李雷\n王五"},
        {"张小明\n张小明\n李雷\n", "张小明\n李雷\n"},
        {"A\nA\nA", "A"},
    };
    for (const auto& c : cases) {
        fill(c.contacts, "你好");
        ModalBoxCatcher catcher({u("删除重复的行")});
        const std::string out = test::captureStdout([&] { clickSend(); });
        ASSERT_EQ(catcher.count(), 1) << c.contacts;
        EXPECT_EQ(catcher.seen().title, u("警告"));
        EXPECT_TRUE(catcher.seen().buttons.contains(u("删除重复的行")));
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u(c.kept)) << c.contacts;
        // Undone once only. In the first row two lines were removed, so removing them as two edits
        // would leave one still gone here.
        form.textEdit_contact_person_need_to_send->undo();
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u(c.contacts)) << "one undo step";
        EXPECT_TRUE(out.empty()) << out;
    }
    ModalBoxCatcher dismissed;
    fill("A\nA", "你好");
    clickSend();
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("A\nA")) << "OK keeps the text";
    EXPECT_TRUE(desktop.events().empty());
}

TEST_F(Window, AContactThatLooksLikeMarkupKeepsTheLogOneLinePerContact) {
    // Six lines are taller than the label's minimum height, so its size hint shows whether they fold.
    fill("<b>A\nB\nC\nD\nE\nF", "m");
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(form.message_box.size(), 6);
    // Guards the test itself: if Qt did not take this text for markup, the height below would be
    // right even without the plain format.
    ASSERT_TRUE(Qt::mightBeRichText(form.label_message->text())) << "the case the plain format is for";
    EXPECT_GE(form.label_message->sizeHint().height(), 6 * form.label_message->fontMetrics().lineSpacing())
        << "rich text would fold the six lines into one";
}

// A keyboard user, and the end-to-end tests, reach every widget with Tab and Shift+Tab in reading
// order, starting in the contact editor: the editors pass Tab on instead of typing it, and the result
// area is no Tab stop.
TEST_F(Window, TabAndShiftTabWalkTheFormInReadingOrderFromTheContactEditorAndWrapAround) {
    form.show();
    // Qt gives keyboard focus only within the active window; without this focusWidget() would not
    // follow setFocus().
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(QApplication::focusWidget(), form.textEdit_contact_person_need_to_send) << "the focus when shown";
    // The stop button is left out because it is disabled while no batch runs, and Tab passes over
    // disabled widgets.
    const std::vector<QWidget*> chain{form.textEdit_contact_person_need_to_send,
                                      form.textEdit_message_need_to_send,
                                      form.btn_add_file,
                                      form.checkBox_right,
                                      form.checkBox_left,
                                      form.checkBox_send_hotkey,
                                      form.checkBox_add_name,
                                      form.checkBox_multi_line,
                                      form.btn_send};
    for (std::size_t i = 0; i < chain.size(); ++i) {
        QWidget* next = chain[(i + 1) % chain.size()];
        // The size is added before subtracting because the index is unsigned: for i = 0 this gives
        // (0 + 9 - 1) % 9 = 8, the Send button, where 0 - 1 would wrap to a huge number.
        QWidget* previous = chain[(i + chain.size() - 1) % chain.size()];
        chain[i]->setFocus();
        QTest::keyClick(chain[i], Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << "Tab from " << chain[i]->objectName().toStdString();
        // Tab has just moved the focus away. Setting it anew before each key also keeps one wrong
        // step from shifting the steps after it.
        chain[i]->setFocus();
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier.
        QTest::keyClick(chain[i], Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), previous) << "Shift+Tab from " << chain[i]->objectName().toStdString();
    }
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), "") << "a Tab was typed";
    EXPECT_EQ(form.textEdit_message_need_to_send->toPlainText(), "");
}

TEST_F(Window, RichTextPastedArrivesAsPlainText) {
    // Not deleted here: the clipboard takes ownership in setMimeData(). It offers both formats, so
    // an editor that accepted rich text could take the HTML.
    auto* mime = new QMimeData;
    mime->setHtml(u("<b>粗体</b> <i>斜体</i>"));
    mime->setText(u("粗体 斜体"));
    QApplication::clipboard()->setMimeData(mime);
    for (QTextEdit* edit : {form.textEdit_contact_person_need_to_send, form.textEdit_message_need_to_send}) {
        edit->clear();
        edit->paste();
        EXPECT_EQ(edit->toPlainText(), u("粗体 斜体"));
        // The plain text would read the same had the formatting come through, so the editor's HTML
        // is searched for it.
        EXPECT_FALSE(edit->toHtml().contains("font-weight:600")) << "bold survived the paste";
        EXPECT_FALSE(edit->toHtml().contains("font-style:italic"));
    }
}

TEST_F(Window, OneClickOneBatchAndTheLogAccumulates) {
    fill("A\nB", "m1\nm2");
    const std::string out = test::captureStdout([&] { clickSend(); });
    EXPECT_EQ(out, "[\"A\", \"B\"]\n[\"m1\", \"m2\"]\n");
    // Two contacts at 3700 ms each, 7400 ms in all. With a single message a contact takes 2900 ms,
    // as the test with ten thousand contacts shows, so the second message accounts for 800 ms.
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(2 * 3700));
    EXPECT_EQ(form.label_message->text(), u("成功发送消息给A.\n成功发送消息给B.\n"));

    fill("C", "m");
    test::captureStdout([&] { clickSend(); });
    EXPECT_EQ(form.label_message->text(), u("成功发送消息给A.\n成功发送消息给B.\n成功发送消息给C.\n"));
    // Two entries from the first batch and one from the second: a new batch adds to the log and
    // does not clear it.
    EXPECT_EQ(form.message_box.size(), 3);
}

TEST_F(Window, ALongLogScrollsInsteadOfSqueezingTheEditors) {
    form.show();
    // Lets the layout settle, so that the heights noted next are those the user sees. The same is
    // needed after the batch, before they are compared.
    QApplication::processEvents();
    const int contactHeight = form.textEdit_contact_person_need_to_send->height();
    const int messageHeight = form.textEdit_message_need_to_send->height();
    QString contacts;
    for (int i = 0; i < 60; ++i) contacts += QStringLiteral("联系人%1\n").arg(i);
    // The temporary byte array lives until the whole call has returned, so the pointer stays valid
    // throughout fill().
    fill(contacts.toUtf8().constData(), "m");
    test::captureStdout([&] { clickSend(); });
    QApplication::processEvents();
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->height(), contactHeight);
    EXPECT_EQ(form.textEdit_message_need_to_send->height(), messageHeight);
    QScrollBar* bar = form.scrollArea_message->verticalScrollBar();
    // Without this the next check could pass with nothing to scroll, when value and maximum are
    // both 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest lines are in view";
}

TEST_F(Window, TenThousandContactsRunThroughAndTheNewestResultIsInView) {
    desktop.keepEvents = false;
    form.show();
    QString contacts;
    for (int i = 0; i < 10000; ++i) contacts += QStringLiteral("联系人%1\n").arg(i);
    form.textEdit_contact_person_need_to_send->setPlainText(contacts);
    // A null text leaves the contacts set just above in place; an empty string would clear them.
    fill(nullptr, "m");
    test::captureStdout([&] { clickSend(); });
    QApplication::processEvents();
    // The list ends with a newline, and the empty line after it counts as no contact, hence
    // exactly 10000.
    EXPECT_EQ(form.message_box.size(), 10000);
    // 29,000,000 ms, a little over eight hours, counted by the desktop object and not waited for.
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(10000 * 2900));
    EXPECT_TRUE(form.label_message->text().endsWith(u("成功发送消息给联系人9999.\n")));
    QScrollBar* bar = form.scrollArea_message->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace pakto
