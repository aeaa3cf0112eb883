// The fifth box through the window: ticked, blank lines separate the messages, each goes out as one
// paste with its line breaks, and the preview, the progress and the diagnostic line count them so.

#include <gtest/gtest.h>

#include <QStatusBar>
#include <string>
#include <vector>

#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

QString status(const MainForm& form) { return form.statusBar()->currentMessage(); }

TEST_F(Window, TickedTheFifthBoxMakesEachRunOfLinesBetweenBlankOnesOneMessage) {
    fill("张小明\n李雷", "通知\r\n周六 9:00\n \n\n请回复", true, true);
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 2 位联系人各发送 5 条消息，预计用时 0:13"));
    form.checkBox_multi_line->setChecked(true);
    letPreviewCome();
    EXPECT_EQ(status(form), u("将向 2 位联系人各发送 2 条消息，预计用时 0:08"));

    // Held before 张小明's second message: the progress counts it as the second of two.
    holdBatchBefore("clipboard 小明 请回复");
    const std::string out = test::captureStdout([&] {
        startSend();
        waitUntilHeld();
        waitUntil([&] { return status(form).contains(u("（第 2/2 条消息）")); });
        EXPECT_TRUE(status(form).startsWith(u("正在发送 1/2 到 微信（WeChat.exe）：张小明（第 2/2 条消息）")))
            << status(form).toStdString();
        EXPECT_FALSE(form.checkBox_multi_line->isEnabled()) << "closed to edits during the batch";
        releaseBatch();
        waitUntil([&] { return !form.batchRunning(); });
    });
    EXPECT_EQ(out, "[\"张小明\", \"李雷\"]\n[\"通知\\n周六 9:00\", \"请回复\"]\n");
    EXPECT_EQ(pastes(), (std::vector<std::string>{"张小明", "小明 通知\n周六 9:00", "小明 请回复", "李雷",
                                                  "李雷 通知\n周六 9:00", "李雷 请回复"}));
    EXPECT_EQ(form.message_box, (QStringList{u("成功发送消息给张小明."), u("成功发送消息给李雷.")}));
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(7400)) << "2 × (2.1 s + 2 × 0.8 s)";
    EXPECT_TRUE(form.checkBox_multi_line->isEnabled());
}

// Esc after 乙二's first Ctrl+Enter: the box counts the messages the fifth box made, one of two out.
TEST_F(Window, TickedTheFifthBoxTheStopsBoxCountsItsMessages) {
    fill("甲一\n乙二", "通知\n周六\n\n请回复");
    form.checkBox_multi_line->setChecked(true);
    int sends = 0;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "down Enter" && desktop.held() == std::vector<std::string>{"Ctrl"} && ++sends == 3)
            desktop.tapEscape();
    };
    ModalBoxCatcher catcher;
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.seen().text.contains(u("“乙二”已发出 1/2 条消息"))) << catcher.seen().text.toStdString();
    EXPECT_EQ(form.message_box, QStringList{u("成功发送消息给甲一.")});
}

TEST_F(Window, TickedTheFifthBoxRefusesAMessageTextOfBlankLinesAlone) {
    fill("张小明", " \n\n\t");
    form.checkBox_multi_line->setChecked(true);
    ModalBoxCatcher catcher;
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().title, u("警告"));
    EXPECT_EQ(catcher.seen().text, u("消息内容只有空白行，请填入要发送的消息"));
    EXPECT_TRUE(desktop.events().empty());
}

}  // namespace
}  // namespace pakto
