// A contact listed twice in disguise, through the box as the user answers it: lines alike only in width
// or case may be sent as typed, and every repeat may have its later lines removed as one undo step.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTimer>
#include <string>
#include <vector>

#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

const char* const kNearTomWarning =
    "联系人列表第 1 行“Tom”和第 2 行“tom”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
    "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”";

// Tom and tom may be two people: 「仍按原样发送」 starts the batch with the list as typed, each line
// searched as it stands, the zero-width space at the end of the second included.
TEST_F(Window, ANearPairIsSentAsTypedWhenTheUserSaysSo) {
    const QString contacts = u("Tom\ntom") + QChar(0x200B);
    fill(nullptr, "你好");
    form.textEdit_contact_person_need_to_send->setPlainText(contacts);
    ModalBoxCatcher catcher({u("仍按原样发送")});
    const std::string out = test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().title, u("警告"));
    EXPECT_EQ(catcher.seen().icon, QMessageBox::Warning);
    EXPECT_EQ(catcher.seen().text, u(kNearTomWarning));
    EXPECT_TRUE(catcher.seen().buttons.contains(u("删除重复的行")));
    EXPECT_TRUE(catcher.seen().buttons.contains(u("仍按原样发送")));
    EXPECT_EQ(catcher.seen().buttons.size(), 3) << "and OK";

    EXPECT_EQ(out, "[\"Tom\", \"tom\u200b\"]\n[\"你好\"]\n");
    EXPECT_EQ(pastes(), (std::vector<std::string>{"Tom", "你好", "tom\u200b", "你好"}));
    EXPECT_EQ(form.message_box,
              (QStringList{u("成功发送消息给Tom."), u("成功发送消息给tom") + QChar(0x200B) + u(".")}));
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), contacts) << "the list is left as typed";
}

// 「删除重复的行」 removes the later line of every pair alike in width or case, as one undo step; OK
// leaves the list and sends nothing.
TEST_F(Window, ANearPairMayHaveItsLaterLineRemovedAsOneUndoStep) {
    const char* const contacts = "Tom\n张三\ntom\nＴＯＭ\n李四";
    fill(contacts, "你好");
    ModalBoxCatcher catcher({u("删除重复的行")});
    const std::string out = test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().text,
              u("联系人列表第 1 行“Tom”和第 3 行“tom”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
                "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”"));
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("Tom\n张三\n李四"));
    form.textEdit_contact_person_need_to_send->undo();
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u(contacts)) << "one undo step";
    EXPECT_TRUE(out.empty()) << out;

    ModalBoxCatcher dismissed;
    fill("Tom\ntom", "你好");
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(dismissed.count(), 1);
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("Tom\ntom")) << "OK keeps the text";
    EXPECT_TRUE(desktop.events().empty());
    EXPECT_TRUE(form.message_box.isEmpty());
}

// The same line with invisible ends or composed another way is one chat for certain: its box, like the
// exact repeat's, offers only the removal, which takes the later line.
TEST_F(Window, ALineInDisguiseIsRefusedLikeAnExactRepeat) {
    const struct {
        QString contacts;
        QString kept;
        const char* warning;
    } cases[] = {
        {u("张三\n李四\n张三") + QChar(0x3000), u("张三\n李四"),
         "联系人列表第 1 行和第 3 行只差首尾的空格（都是“张三”），同一个聊天会收到两遍消息，请删除重复的行"},
        {QChar(0xFEFF) + u("张三\n张三\n"), QChar(0xFEFF) + u("张三\n"),
         "联系人列表第 1 行和第 2 行只差首尾的空格（都是“张三”），同一个聊天会收到两遍消息，请删除重复的行"},
        {u("Andr") + QChar(0x00E9) + u("\nAndre") + QChar(0x0301), u("Andr") + QChar(0x00E9),
         "联系人列表第 1 行和第 2 行只差字符的组合方式（都是“André”），同一个聊天会收到两遍消息，请删除重复的行"},
        {u("张三\n张三"), u("张三"), "联系人列表第 1 行和第 2 行都是“张三”，同一个聊天会收到两遍消息，请删除重复的行"},
    };
    for (const auto& c : cases) {
        fill(nullptr, "你好");
        form.textEdit_contact_person_need_to_send->setPlainText(c.contacts);
        ModalBoxCatcher catcher({u("删除重复的行")});
        const std::string out = test::captureStdout([&] { clickSend(); });
        ASSERT_EQ(catcher.count(), 1) << c.warning;
        EXPECT_EQ(catcher.seen().text, u(c.warning));
        EXPECT_TRUE(catcher.seen().buttons.contains(u("删除重复的行"))) << c.warning;
        EXPECT_FALSE(catcher.seen().buttons.contains(u("仍按原样发送"))) << c.warning;
        EXPECT_EQ(catcher.seen().buttons.size(), 2) << "and OK";
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), c.kept) << c.warning;
        EXPECT_TRUE(out.empty()) << out;
    }
    EXPECT_TRUE(desktop.events().empty());
}

// A certain repeat comes first even after a near pair; once it is removed, the near pair's box follows,
// and sending that as typed sends every line left.
TEST_F(Window, TheCertainRepeatIsAskedAboutBeforeTheNearPair) {
    fill("Tom\ntom\n张三\n张三 ", "你好");
    ModalBoxCatcher first({u("删除重复的行"), u("仍按原样发送")});
    std::string out = test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(first.count(), 1);
    EXPECT_EQ(first.seen().text,
              u("联系人列表第 3 行和第 4 行只差首尾的空格（都是“张三”），同一个聊天会收到两遍消息，请删除重复的行"));
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("Tom\ntom\n张三"));
    EXPECT_TRUE(out.empty()) << out;
    out = test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(first.count(), 2);
    EXPECT_EQ(first.seen().text, u(kNearTomWarning));
    EXPECT_EQ(out, "[\"Tom\", \"tom\", \"张三\"]\n[\"你好\"]\n");
    EXPECT_EQ(form.message_box.size(), 3);
}

// The status bar shows a repeat in disguise and a near pair as Send would first refuse them: the
// box's first clause, without the advice.
TEST_F(Window, TheStatusBarShowsARepeatInDisguiseAndANearPair) {
    const struct {
        QString contacts;
        const char* says;
    } cases[] = {
        {u("张三\n张三") + QChar(0x00A0), "联系人列表第 1 行和第 2 行只差首尾的空格（都是“张三”）"},
        {u("Ｔｏｍ\nTom"), "联系人列表第 1 行“Ｔｏｍ”和第 2 行“Tom”只差全角半角或大小写"},
        {u("张三\n张三丰\n张 三"), "将向 3 位联系人各发送 1 条消息，预计用时 0:09"},
    };
    for (const auto& c : cases) {
        fill(nullptr, "你好");
        form.textEdit_contact_person_need_to_send->setPlainText(c.contacts);
        letPreviewCome();
        EXPECT_EQ(form.statusBar()->currentMessage(), u(c.says)) << c.says;
    }
    EXPECT_TRUE(desktop.events().empty());
}

// 100,000 contacts, every second line a copy of the one before it with a space at the end: the removal
// finds where the 50,000 copies lie in one pass over the text, not one pass each, and is one undo step.
TEST_F(Window, FiftyThousandCopiesGoInOneUndoStep) {
    QStringList lines, kept;
    for (int i = 1; i <= 50000; ++i) {
        kept << u("联系人%1").arg(i);
        lines << kept.last() << kept.last() + u(" ");
    }
    const QString contacts = lines.join(u("\n"));
    fill(nullptr, "m");
    form.textEdit_contact_person_need_to_send->setPlainText(contacts);
    ModalBoxCatcher catcher({u("删除重复的行")});
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().text,
              u("联系人列表第 1 行和第 2 行只差首尾的空格（都是“联系人1”），同一个聊天会收到两遍消息，请删除重复的行"));
    EXPECT_TRUE(form.textEdit_contact_person_need_to_send->toPlainText() == kept.join(u("\n")));
    form.textEdit_contact_person_need_to_send->undo();
    EXPECT_TRUE(form.textEdit_contact_person_need_to_send->toPlainText() == contacts) << "one undo step";
    EXPECT_TRUE(desktop.events().empty());
}

// The box's keys send nothing: Enter presses OK, its default, and Esc closes it the same way. A box the
// key left open is closed on the next look, so that the test fails instead of hanging.
TEST_F(Window, EnterAndEscOnTheNearPairsBoxSendNothing) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        fill("Tom\ntom", "你好");
        bool pressed = false, leftOpen = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (pressed) {
                leftOpen = true;
                box->done(QMessageBox::Ok);
                return;
            }
            pressed = true;
            QTest::keyClick(box, key);
        });
        answer.start(5);
        const std::string out = test::captureStdout([&] { clickSend(); });
        EXPECT_TRUE(pressed) << key;
        EXPECT_FALSE(leftOpen) << key;
        EXPECT_TRUE(out.empty()) << out;
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("Tom\ntom")) << key;
    }
    EXPECT_TRUE(desktop.events().empty());
}

}  // namespace
}  // namespace pakto
