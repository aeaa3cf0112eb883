// Before Send, the status bar says what Send would do with the form as it stands, and keeps saying it
// as the user types and ticks; the served contacts' lines can be selected and copied.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

QString status(const MainForm& form) { return form.statusBar()->currentMessage(); }

QString contactLines(int count, int blankLine = 0) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << (i == blankLine ? u(" ") : u("联系人%1").arg(i));
    return lines.join(u("\n"));
}

TEST_F(Window, TheStatusBarSaysWhatSendWouldDoOrTheFirstThingItWouldRefuse) {
    const struct {
        QString contacts;
        QString messages;
        bool confirm;
        bool addName;
        const char* says;
    } cases[] = {
        {u(""), u(""), true, false, "联系人为空"},
        {u("A"), u(""), true, false, "发送内容为空"},
        {u("A"), u("m"), false, false, "微信主程序未吸附到左屏幕"},
        {u(""), u("m"), false, false, "联系人为空"},
        {u("张小明\n \n李雷\n"), u("你好"), true, false, "联系人列表第 2 行为空白"},
        {contactLines(200, 37), u("一\n二\n三"), true, false, "联系人列表第 37 行为空白"},
        {u("张小明"), u("你好\n明天") + QChar(0) + u("见"), true, false,
         "消息内容第 2 行第 3 个字符是空字符（U+0000）"},
        {u("张小\t明"), u("你好"), true, false, "联系人列表第 1 行第 3 个字符是制表符（U+0009）"},
        // 2.1 s a contact and 0.8 s a message, the time rounded up to the next second as the time left is.
        {u("A"), u("m"), true, false, "将向 1 位联系人发送 1 条消息，预计用时 0:03"},
        {u("A\nB"), u("m1\nm2"), true, true, "将向 2 位联系人各发送 2 条消息，预计用时 0:08"},
        {contactLines(200), u("一\n二\n三"), true, false, "将向 200 位联系人各发送 3 条消息，预计用时 15:00"},
        {contactLines(1000), u("m"), true, false, "将向 1000 位联系人各发送 1 条消息，预计用时 48:20"},
        {contactLines(2000), u("m"), true, false, "将向 2000 位联系人各发送 1 条消息，预计用时 1:36:40"},
    };
    for (const auto& c : cases) {
        fill("", "", c.confirm, c.addName);
        form.textEdit_contact_person_need_to_send->setPlainText(c.contacts);
        form.textEdit_message_need_to_send->setPlainText(c.messages);
        letPreviewCome();
        EXPECT_EQ(status(form), u(c.says)) << c.contacts.left(20).toStdString();
    }
    EXPECT_TRUE(desktop.events().empty());
}

TEST_F(Window, ThePreviewFollowsTheKeyboardFromTheEmptyFormOn) {
    form.show();
    QApplication::setActiveWindow(&form);
    letPreviewCome();
    EXPECT_EQ(status(form), u("联系人为空")) << "as the window opens";

    QTest::keyClicks(form.textEdit_contact_person_need_to_send, u("Ann"));
    letPreviewCome();
    EXPECT_EQ(status(form), u("发送内容为空"));
    QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_Tab);
    QTest::keyClicks(form.textEdit_message_need_to_send, u("hi"));
    letPreviewCome();
    EXPECT_EQ(status(form), u("微信主程序未吸附到左屏幕"));
    for (QCheckBox* box : {form.checkBox_right, form.checkBox_left, form.checkBox_send_hotkey})
        QTest::keyClick(box, Qt::Key_Space);
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 1 位联系人发送 1 条消息，预计用时 0:03"));

    QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_Return);
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 1 位联系人发送 1 条消息，预计用时 0:03")) << "a line break at the end adds no line";
    QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_Return);
    QTest::keyClicks(form.textEdit_contact_person_need_to_send, u("Bob"));
    letPreviewCome();
    EXPECT_EQ(status(form), u("联系人列表第 2 行为空白"));
    QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_Up);
    QTest::keyClicks(form.textEdit_contact_person_need_to_send, u("Cy"));
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 3 位联系人各发送 1 条消息，预计用时 0:09")) << "Ann, Cy, Bob";
    QTest::keyClick(form.checkBox_send_hotkey, Qt::Key_Space);
    letPreviewCome();
    EXPECT_EQ(status(form), u("微信发送快捷键未设置为Ctrl+Enter"));
}

// Send runs its checks itself and shows its box whole; after the batch the bar tells how it ended
// until the request is edited again. A status tip, which a context menu's entries send as the
// pointer passes them, leaves the bar as it is.
TEST_F(Window, SendStillChecksAndTheEndOfABatchStaysUntilTheNextEdit) {
    fill("A\n\nB", "m");
    letPreviewCome();
    EXPECT_EQ(status(form), u("联系人列表第 2 行为空白"));
    ModalBoxCatcher catcher;
    clickSend();
    EXPECT_EQ(catcher.seen().text, u("联系人列表第 2 行为空白，请删除空白行或填入联系人"));
    EXPECT_TRUE(desktop.events().empty());

    fill("A\nB", "m");
    test::captureStdout([&] { clickSend(); });
    letPreviewCome();
    EXPECT_EQ(status(form), u("发送完毕 2/2 已用 0:05"));
    QStatusTipEvent tip{QString()};
    QApplication::sendEvent(&form, &tip);
    EXPECT_EQ(status(form), u("发送完毕 2/2 已用 0:05"));
    form.checkBox_add_name->setChecked(true);
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 2 位联系人各发送 1 条消息，预计用时 0:06"));
}

TEST_F(Window, TheServedContactsCanBeSelectedAndCopiedWithMouseAndKeyboard) {
    fill("张小明\n李雷", "你好");
    test::captureStdout([&] { clickSend(); });
    form.show();
    QApplication::setActiveWindow(&form);
    QLabel* label = form.label_message;
    ASSERT_EQ(label->text(), u("成功发送消息给张小明.\n成功发送消息给李雷.\n"));
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

    // A drag over the first line, with the button held, selects a part of it.
    const int y = label->fontMetrics().height() / 2;
    const QPoint from(1, y), to(label->fontMetrics().horizontalAdvance(u("成功发送")), y);
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent drag(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &drag);
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(label->selectedText(), u("成功发送"));
    EXPECT_EQ(QApplication::focusWidget(), label) << "the click gives the label the keyboard";

    QApplication::clipboard()->clear();
    QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u("成功发送消息给张小明.\n成功发送消息给李雷.\n"));
}

}  // namespace
}  // namespace pakto
