// How the window tells the user that a batch stopped: one box that says why and who was served,
// nothing held, and a next batch that goes through.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "automation_error.h"
#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

TEST_F(Window, FailureMidBatchShowsOneErrorAndTheNextBatchWorks) {
    fill("A\nB\nC", "m");
    int clipboardWrites = 0;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what.rfind("clipboard", 0) == 0 && ++clipboardWrites == 3)  // B's search
            throw AutomationError::platform(PlatformReason::ClipboardServiceSilent, "no answer");
    };
    ModalBoxCatcher catcher;
    clickSend();
    EXPECT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().icon, QMessageBox::Critical);
    EXPECT_TRUE(catcher.seen().text.contains(u("剪贴板服务没有响应，无法写入剪贴板。")));
    EXPECT_TRUE(catcher.seen().text.contains(u("“A”")));
    EXPECT_TRUE(catcher.seen().text.contains(u("“B”已发出 0/1 条消息")));
    EXPECT_FALSE(catcher.seen().text.contains(u("“C”")));
    EXPECT_TRUE(catcher.seen().text.contains(u("本次发送的按键都发往了：微信（WeChat.exe）"))) << "names the client";
    EXPECT_TRUE(desktop.held().empty());
    EXPECT_EQ(form.message_box, QStringList{u("成功发送消息给A.")});
    EXPECT_EQ(form.label_message->text(), u("成功发送消息给A.\n")) << "the log is shown after a stop too";

    desktop.beforeEvent = nullptr;
    fill("D", "m");
    clickSend();
    EXPECT_EQ(form.label_message->text(), u("成功发送消息给A.\n成功发送消息给D.\n"));
}

// A dialog of the client's own that takes the focus once B's chat is open: the box names it and says
// how many of B's messages went out before it came.
TEST_F(Window, ADialogOfTheClientAfterAChatOpensIsNamedInTheBox) {
    fill("A\nB", "m1\nm2");
    int sends = 0;
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "button down") desktop.activate(RecordingDesktop::kClientApplication);
        // A's search and two messages, B's search, then B's first message: the fifth Enter to go up.
        if (what == "up Enter" && ++sends == 5)
            desktop.activateWindow(RecordingDesktop::windowOf(RecordingDesktop::kClientApplication, 1));
    };
    ModalBoxCatcher catcher;
    clickSend();
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_EQ(catcher.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(catcher.seen().text,
              u("微信打开聊天后，键盘焦点到了另一个窗口：微信窗口 201（WeChat.exe）。它可能是微信自己弹出的对话框、"
                "通知或单独的聊天窗口。为免把消息输入到这个窗口，发送已停止，这个窗口没有收到任何按键。"
                "请看完并关掉这个窗口后再发送。\n\n"
                "本次已发送完毕的联系人（1 个）：\n“A”\n\n"
                "“B”已发出 1/2 条消息，其后的联系人都没有发送。\n\n"
                "本次发送的按键都发往了：微信（WeChat.exe）。"));
    EXPECT_TRUE(desktop.held().empty());
}

// An exception that is none of the automation's failures gets a box of its own, with who was served as
// every stop's box says it; its English detail goes to standard error as one line, never into the box.
TEST_F(Window, AnInternalErrorHasABoxOfItsOwnAndItsDetailGoesToStandardError) {
    struct Case {
        const char* name;
        std::function<void(RecordingDesktop&)> arrange;
        const char* box;
        const char* standardError;
    };
    const Case cases[] = {
        {"a standard exception at B's search",
         [](RecordingDesktop& d) {
             d.beforeEvent = [](const std::string& what) {
                 if (what == "clipboard B")
                     throw std::out_of_range("vector::_M_range_check: __n (which is 7)\n>= this->size() (which is 2)");
             };
         },
         "本工具内部出错，发送已停止。\n\n"
         "本次已发送完毕的联系人（1 个）：\n“A”\n\n"
         "“B”已发出 0/1 条消息，其后的联系人都没有发送。\n\n"
         "本次发送的按键都发往了：微信（WeChat.exe）。",
         "Pakto: an internal error stopped the batch: "
         "vector::_M_range_check: __n (which is 7)\\n>= this->size() (which is 2)\n"},
        {"an exception of no known type at the first move",
         [](RecordingDesktop& d) {
             d.beforeEvent = [](const std::string& what) {
                 if (what.rfind("move ", 0) == 0) throw 42;
             };
         },
         "本工具内部出错，发送已停止。\n\n"
         "本次没有联系人发送完毕。\n"
         "“A”已发出 0/1 条消息，其后的联系人都没有发送。\n\n"
         "本次发送的按键都发往了：微信（WeChat.exe）。",
         "Pakto: an internal error stopped the batch: an exception of no known type\n"},
    };
    for (const auto& c : cases) {
        fill("A\nB", "m");
        c.arrange(desktop);
        ModalBoxCatcher catcher;
        const std::string standardError = test::captureStderr([&] { clickSend(); });
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_EQ(catcher.seen().title, u("发送中断")) << c.name;
        EXPECT_EQ(catcher.seen().icon, QMessageBox::Critical) << c.name;
        EXPECT_EQ(catcher.seen().text, u(c.box)) << c.name;
        EXPECT_NE(standardError.find(c.standardError), std::string::npos) << c.name << ": " << standardError;
        EXPECT_TRUE(desktop.held().empty()) << c.name;

        desktop.beforeEvent = nullptr;
        fill("D", "m");
        clickSend();
        EXPECT_EQ(form.message_box.back(), u("成功发送消息给D.")) << c.name;
    }
}

struct GuardStopCase {
    const char* name;
    std::function<void(RecordingDesktop&)> arrange;  // before Send; the user acts from here
    std::function<void(RecordingDesktop&)> undo;     // the user puts things right
    const char* says;
    int served;
    // Send pressed with Space: a click on it would place the pointer on the button, out of every corner.
    bool fromTheKeyboard = false;
};

// Each stop of the guard: one box that says why, the served contacts kept, nothing held, and the next
// batch goes through once the user put things right.
TEST_F(Window, EachGuardStopShowsItsOwnBoxAndTheNextBatchWorks) {
    const GuardStopCase cases[] = {
        {"pointer already in a corner",
         [](RecordingDesktop& d) {
             d.placePointer({0, 0});
         },
         [](RecordingDesktop& d) {
             d.placePointer({400, 300});
         },
         "发送没有开始", 0, true},
        {"Shift held during B's turn",
         [](RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "clipboard B") d.holdModifiers(modifier::kShift);
             };
         },
         [](RecordingDesktop& d) { d.holdModifiers(0); }, "键盘上的 Shift 键被按住了", 1},
        {"another program copies during B's search",
         [](RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "up V" && d.clipboard() == "B") d.takeClipboard("别的内容");
             };
         },
         [](RecordingDesktop&) {}, "另一个程序在发送过程中改写了剪贴板", 1},
        {"the client's window is gone before B's click",
         [](RecordingDesktop& d) {
             d.beforeEvent = [&d, clicks = 0](const std::string& what) mutable {
                 if (what == "button down" && ++clicks == 2) d.activate(77);
             };
         },
         [](RecordingDesktop& d) { d.activate(RecordingDesktop::kClientApplication); },
         "点击 (16, 16) 后到前台的是另一个窗口", 1},
        {"the client never reads B's search",
         [](RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "down V" && d.clipboard() == "B") d.pasteReadDelay.reset();
             };
         },
         [](RecordingDesktop& d) { d.pasteReadDelay = Duration{0}; },
         "10 秒内，微信一直没有读取剪贴板：粘贴的文字“B”（联系人“B”）没有被微信取走。"
         "为免下一段文字被当作这一段发出，发送已停止，此后没有再输入任何内容。",
         1},
    };
    for (const auto& c : cases) {
        const int logBefore = form.message_box.size();
        fill("A\nB", "m");
        c.arrange(desktop);
        ModalBoxCatcher catcher;
        if (c.fromTheKeyboard)
            pressSendWithSpace();
        else
            clickSend();
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_EQ(catcher.seen().title, u("发送中断")) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u(c.says))) << c.name << ": " << catcher.seen().text.toStdString();
        EXPECT_FALSE(catcher.seen().text.contains(u("按您的要求"))) << c.name;
        EXPECT_EQ(catcher.seen().text.contains(u("“B”已发出 0/1 条消息")), c.served == 1) << c.name;
        EXPECT_EQ(form.message_box.size() - logBefore, c.served) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;

        desktop.beforeEvent = nullptr;
        c.undo(desktop);
        fill("D", "m");
        clickSend();
        EXPECT_EQ(form.message_box.back(), u("成功发送消息给D.")) << c.name;
    }
}

TEST_F(Window, NothingIsTypedWhereTypingCannotWork) {
    desktop.failReadiness(AutomationError::platform(PlatformReason::NoXtest, "no XTEST"));
    fill("A", "m");
    ModalBoxCatcher catcher;
    clickSend();
    EXPECT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.seen().text.contains(u("X 显示服务器不支持 XTEST 扩展")));
    EXPECT_TRUE(catcher.seen().text.contains(u("本次没有联系人发送完毕")));
    EXPECT_FALSE(catcher.seen().text.contains(u("已发出")));
    EXPECT_TRUE(desktop.events().empty());
}

// What lies at (16, 16) is read before the first click; the tool itself, the desktop or nothing there
// get the warning box, with nothing typed and the pointer not moved.
TEST_F(Window, AWindowAtTheClientsPointThatIsNoClientGetsAWarningBeforeAnyEvent) {
    const struct {
        WindowId there;
        const char* says;
    } cases[] = {
        {RecordingDesktop::kOwnWindow, "(16, 16) 处是本工具自己的窗口（Pakto主界面（pakto.exe））"},
        {RecordingDesktop::kShellWindow, "(16, 16) 处是桌面或任务栏（explorer.exe）"},
        {0, "(16, 16) 处没有任何窗口"},
    };
    for (const auto& c : cases) {
        desktop.placeWindowAtPoint(c.there);
        fill("A", "m");
        ModalBoxCatcher catcher;
        clickSend();
        ASSERT_EQ(catcher.count(), 1) << c.says;
        EXPECT_EQ(catcher.seen().title, u("警告")) << c.says;
        EXPECT_EQ(catcher.seen().icon, QMessageBox::Warning) << c.says;
        EXPECT_TRUE(catcher.seen().text.contains(u(c.says))) << catcher.seen().text.toStdString();
        EXPECT_TRUE(catcher.seen().text.contains(u("没有输入任何内容"))) << c.says;
        EXPECT_TRUE(desktop.events().empty()) << c.says;
        EXPECT_TRUE(form.message_box.isEmpty()) << c.says;
    }
}

// A click anywhere in the window stops the batch, even while it has not yet sent anything and the
// window still holds the focus from the click on Send, on an editor closed to edits too; a click on
// the closed Send starts no second batch.
TEST_F(Window, AClickOnTheWindowBeforeTheFirstEventStopsTheBatch) {
    const struct {
        const char* name;
        std::function<QWidget*(MainForm&)> where;
    } cases[] = {
        {"the result label", [](MainForm& f) -> QWidget* { return f.label_message; }},
        {"the disabled contact editor",
         [](MainForm& f) -> QWidget* { return f.textEdit_contact_person_need_to_send->viewport(); }},
        {"the closed Send", [](MainForm& f) -> QWidget* { return f.btn_send; }},
    };
    for (const auto& c : cases) {
        std::atomic<bool> waiting{false};
        desktop.duringWait = [&] {
            waiting = true;
            while (!form.stopRequested()) std::this_thread::yield();
        };
        fill("A", "m");
        ModalBoxCatcher catcher;
        startSend();
        waitUntil([&] { return waiting.load(); });
        QTest::mouseClick(c.where(form), Qt::LeftButton);
        waitUntil([&] { return !form.batchRunning(); });
        QApplication::processEvents();
        desktop.duringWait = nullptr;
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u("您点击了本工具的窗口"))) << c.name;
        EXPECT_TRUE(desktop.events().empty()) << c.name;
    }
}

}  // namespace
}  // namespace pakto
