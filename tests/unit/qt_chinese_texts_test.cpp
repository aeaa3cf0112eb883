// Qt's own words in Chinese once the built-in catalogue is installed, and the form's words untouched.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <memory>

#include "PaktoMainWindow.h"
#include "choreography.h"
#include "qt_chinese_texts.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class QtChineseTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installQtChineseTexts(*QCoreApplication::instance())); }
};

TEST_F(QtChineseTexts, ABoxsButtonReadsQueDing) {
    QMessageBox box(QMessageBox::Warning, u("警告"), u("联系人为空"));
    box.show();  // the buttons are labelled as the box is shown
    ASSERT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.buttons().first()->text(), u("确定"));
}

TEST_F(QtChineseTexts, TheEditorsContextMenuIsInChinese) {
    QTextEdit editor;
    editor.setPlainText(u("张小明"));
    const std::unique_ptr<QMenu> menu(editor.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(texts, QStringList({u("撤消(&U)"), u("重做(&R)"), u("剪切(&T)"), u("复制(&C)"), u("粘贴(&P)"), u("删除"),
                                  u("全选")}));
}

// The served contacts' lines are there to be copied: a right click on them offers 复制 and 全选.
TEST_F(QtChineseTexts, TheResultLabelsContextMenuIsInChinese) {
    test::RecordingContext recording;
    MainForm form(recording.automation);
    form.show();
    form.label_message->setText(u("成功发送消息给张小明.\n"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), form.label_message->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(form.label_message, &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu opened";
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    menu->close();
    EXPECT_EQ(texts, QStringList({u("复制(&C)"), u("全选")}));
}

TEST_F(QtChineseTexts, TheFormsOwnTextsAreNotLookedUpInQtsCatalogue) {
    // 「Pakto主界面」's context is MainWindow; an English word that Qt translates shows the rule too.
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "OK"), u("OK"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), u("确定"));
    test::RecordingContext recording;
    MainForm form(recording.automation);
    EXPECT_EQ(form.windowTitle(), u("Pakto主界面"));
    EXPECT_EQ(form.btn_send->text(), u("发送信息"));
    EXPECT_EQ(form.checkBox_send_hotkey->text(), u("是否将微信发送快捷键设置为Ctrl+Enter"));
}

}  // namespace
}  // namespace pakto
