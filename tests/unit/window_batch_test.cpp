// The window during a batch: alive on its own thread, showing where the batch is, stopped by the
// user's button, Esc, a click on its own window or closing it, and after a stop, ready not to send
// anyone a message twice.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "automation_error.h"
#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

QString status(const MainForm& form) { return form.statusBar()->currentMessage(); }

TEST_F(Window, TheBatchRunsOnItsOwnThreadShowingWhereItIsWithTheInputsClosed) {
    fill("A\nB", "m1\nm2");
    // B's search paste: B is contact 2, no message of it out yet; 5.3 s of the 7.4 s are done.
    holdBatchBefore("clipboard B");
    const QString heldThere = u("正在发送 2/2 到 微信（WeChat.exe）：B（第 1/2 条消息） 已用 0:05 剩余 0:03");
    test::captureStdout([&] {
        startSend();
        waitUntilHeld();
        // The reports come through the window's event loop; an earlier one may still be showing.
        waitUntil([&] { return status(form) == heldThere; });
    });
    EXPECT_EQ(status(form), heldThere);
    EXPECT_EQ(form.windowTitle(), u("Pakto主界面 – 2/2"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.textEdit_contact_person_need_to_send, form.textEdit_message_need_to_send, form.checkBox_right,
             form.checkBox_left, form.checkBox_send_hotkey, form.checkBox_add_name, form.btn_send})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(form.btn_stop->isEnabled());
    EXPECT_EQ(form.message_box, QStringList{u("成功发送消息给A.")});

    releaseBatch();
    waitUntil([&] { return !form.batchRunning(); });
    EXPECT_EQ(status(form), u("发送完毕 2/2 已用 0:07"));
    EXPECT_EQ(form.windowTitle(), u("Pakto主界面"));
    EXPECT_TRUE(form.btn_send->isEnabled());
    EXPECT_TRUE(form.textEdit_contact_person_need_to_send->isEnabled());
    EXPECT_FALSE(form.btn_stop->isEnabled());
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(7400));
}

// The runner keeps one thread for every batch, and each batch, the first as the later ones, runs on it:
// what a thread sets up at its first input call is done once, not at every Send.
TEST_F(Window, EveryBatchRunsOnTheSameThreadOfItsOwn) {
    fill("A", "m1");
    // A thread's id may be handed to a later thread once it has ended; a serial of each thread's own is not.
    static std::atomic<int> threadsSeen{0};
    auto serial = [] {
        thread_local const int own = ++threadsSeen;
        return own;
    };
    std::mutex mutex;
    std::set<int> threads;
    desktop.beforeEvent = [&](const std::string&) {
        std::lock_guard<std::mutex> lock(mutex);
        threads.insert(serial());
    };
    test::captureStdout([&] {
        for (int batch = 0; batch < 3; ++batch) clickSend();
    });
    EXPECT_EQ(desktop.elapsed(), std::chrono::milliseconds(3 * 2900));
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), serial()) << "a batch ran on the window's thread";
}

// The steps on the virtual clock come faster than anyone reads: the bar shows the first contact at
// once, then only the latest progress, about a second later, not every step between; the end brings
// the batch's last progress to its line.
TEST_F(Window, TheProgressIsShownAtOnceAndThenOnlyTheLatestAboutOnceASecond) {
    fill("A\nB", "m1\nm2");
    holdBatchBefore("clipboard B");
    const QString heldThere = u("正在发送 2/2 到 微信（WeChat.exe）：B（第 1/2 条消息） 已用 0:05 剩余 0:03");
    QStringList shown;
    std::atomic<bool> progressShown{false};
    QObject::connect(form.statusBar(), &QStatusBar::messageChanged, [&](const QString& text) {
        shown << text;
        if (text.startsWith(u("正在发送"))) progressShown = true;
    });
    // On a busy machine the virtual clock could run the first contact's steps before the window's
    // thread is scheduled at all; A's search waits for the first progress on the bar, so that the test
    // sees which texts the window shows, not how the two threads were scheduled.
    const auto holdAtB = desktop.beforeEvent;
    desktop.beforeEvent = [&, holdAtB](const std::string& event) {
        if (event == "clipboard A")
            while (!progressShown && !form.stopRequested()) std::this_thread::yield();
        holdAtB(event);
    };
    test::captureStdout([&] {
        startSend();
        waitUntilHeld();
        waitUntil([&] { return status(form) == heldThere; });
    });
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.front().startsWith(u("正在发送 1/2"))) << shown.front().toStdString();
    // The first, the latest, and at most one between them where the batch took over a second to get
    // there, of the twelve texts that the steps before the hold would show.
    EXPECT_LE(shown.size(), 3) << shown.join(u(" | ")).toStdString();
    releaseBatch();
    waitUntil([&] { return !form.batchRunning(); });
    EXPECT_EQ(status(form), u("发送完毕 2/2 已用 0:07"));
}

struct UserStopCase {
    const char* name;
    std::function<void(Window*, RecordingDesktop&)> arrange;
    std::function<void(MainForm&)> act;  // on the window's thread, while the batch is held
    const char* says;
};

// Each of the user's stops ends the batch before the next step, with a box that says it was asked.
TEST_F(Window, TheUsersStopsEachShowTheirOwnBox) {
    const UserStopCase cases[] = {
        {"the stop button", [](Window* w, RecordingDesktop&) { w->holdBatchBeforeForCase("clipboard m"); },
         [](MainForm& f) { QTest::mouseClick(f.btn_stop, Qt::LeftButton); }, "您按下了“停止发送”"},
        {"Esc anywhere",
         [](Window*, RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "clipboard m") d.tapEscape();
             };
         },
         nullptr, "您按下了 Esc 键"},
        {"a click on the tool's window",
         [](Window*, RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "clipboard m") d.activate(RecordingDesktop::kOwnApplication);
             };
         },
         nullptr, "您点击了本工具的窗口"},
    };
    for (const auto& c : cases) {
        desktop.activate(RecordingDesktop::kClientApplication);
        fill("A", "m");
        c.arrange(this, desktop);
        ModalBoxCatcher catcher;
        test::captureStdout([&] {
            startSend();
            if (c.act) {
                waitUntilHeld();
                c.act(form);
            }
            waitUntil([&] { return !form.batchRunning(); });
            QApplication::processEvents();
        });
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_EQ(catcher.seen().title, u("发送中断")) << c.name;
        EXPECT_EQ(catcher.seen().icon, QMessageBox::Information) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u(c.says))) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u("按您的要求停止"))) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u("“A”已发出 0/1 条消息"))) << c.name;
        EXPECT_EQ(desktop.events().back().what, "clipboard m") << c.name << ": nothing after the stop";
        EXPECT_TRUE(desktop.held().empty()) << c.name;
        EXPECT_TRUE(form.btn_send->isEnabled()) << c.name;
        desktop.beforeEvent = nullptr;
        resetHold();
    }
}

struct PasteLeftCase {
    const char* name;
    std::function<void(RecordingDesktop&)> arrange;
    std::vector<const char*> says;
    const char* lastEvent;
};

// A stop after a paste and before the key that acts on it: the box asks to clear the text left in the
// client. When the client, busy, had not even read the paste, the box also says that the text does not
// count as sent, since the key that sends it never went out, and that it shows up unsent once the
// client gets to the paste.
TEST_F(Window, AStopThatLeftAPasteInTheClientAsksToClearIt) {
    using namespace std::chrono_literals;
    const PasteLeftCase cases[] = {
        {"the name pasted, its Enter not yet pressed",
         [](RecordingDesktop& d) {
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "up V") d.tapEscape();
             };
         },
         {"已粘贴到微信搜索框或输入框中的文字没有发出"},
         "up Ctrl"},
        {"the message pasted, the busy client not yet reading it",
         [](RecordingDesktop& d) {
             d.pasteReadDelay = 1500ms;
             // In the first wait after m's paste let go of its Ctrl, the wait for the read that comes 1.4 s
             // after its V went up (a stop while the paste still holds its Ctrl lets go of it at once, and
             // no wait for a read follows).
             const auto mPasted = std::make_shared<bool>(false);
             d.beforeEvent = [&d, mPasted](const std::string& what) {
                 if (what == "up Ctrl" && d.clipboard() == "m") *mPasted = true;
             };
             d.duringWait = [&d, mPasted] {
                 if (std::exchange(*mPasted, false)) d.tapEscape();
             };
         },
         {"您按下了 Esc 键", "“A”已发出 0/1 条消息",
          "停止时微信还没有读取刚粘贴的文字“m”，它之后的 Enter 或 Ctrl+Enter 没有按下，所以这段文字不算已发出。",
          "已粘贴到微信搜索框或输入框中的文字没有发出"},
         "up Ctrl"},
    };
    for (const auto& c : cases) {
        fill("A", "m");
        c.arrange(desktop);
        ModalBoxCatcher catcher;
        test::captureStdout([&] {
            startSend();
            waitUntil([&] { return !form.batchRunning(); });
            QApplication::processEvents();
        });
        ASSERT_EQ(catcher.count(), 1) << c.name;
        const QString text = catcher.seen().text;
        for (const char* part : c.says) EXPECT_TRUE(text.contains(u(part))) << c.name << "\n" << text.toStdString();
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        desktop.beforeEvent = nullptr;
        desktop.duringWait = nullptr;
        desktop.pasteReadDelay = Duration{0};
    }
}

struct DeleteServedCase {
    const char* name;
    QString contacts;
    QString left;  // what the contact editor holds after the removal
};

// The example of the box: 甲一 served, 乙二 stopped after its first Ctrl+Enter, 丙三 not reached.
TEST_F(Window, DeletingTheServedContactsLeavesTheRestAndIsOneUndoStep) {
    const DeleteServedCase cases[] = {
        {"line feeds", u("甲一\n乙二\n丙三\n"), u("乙二\n丙三\n")},
        {"other line breaks", u("甲一\r\n乙二\r丙三"), u("乙二\n丙三")},
    };
    for (const auto& c : cases) {
        fill(nullptr, "一\n二\n三");
        form.textEdit_contact_person_need_to_send->setPlainText(c.contacts);
        const QString before = form.textEdit_contact_person_need_to_send->toPlainText();
        int sends = 0;
        desktop.beforeEvent = [&](const std::string& what) {
            if (what == "down Enter" && desktop.held() == std::vector<std::string>{"Ctrl"} && ++sends == 4)
                desktop.tapEscape();
        };
        ModalBoxCatcher catcher({u("删除已发送完毕的联系人")});
        test::captureStdout([&] { clickSend(); });
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u("“乙二”已发出 1/3 条消息"))) << c.name;
        EXPECT_TRUE(catcher.seen().buttons.contains(u("删除已发送完毕的联系人"))) << c.name;
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), c.left) << c.name;
        EXPECT_TRUE(form.label_message->text().endsWith(u("成功发送消息给甲一.\n"))) << c.name;

        QTest::keyClick(form.textEdit_contact_person_need_to_send, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), before) << c.name << ": one undo step";
        desktop.beforeEvent = nullptr;
    }
}

TEST_F(Window, AStopBeforeAnyContactWasServedOffersNothingToDelete) {
    fill("A\nB", "m");
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "clipboard A") desktop.tapEscape();
    };
    ModalBoxCatcher catcher;
    test::captureStdout([&] { clickSend(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_FALSE(catcher.seen().buttons.contains(u("删除已发送完毕的联系人")));
    EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), u("A\nB"));
}

struct CloseCase {
    const char* answer;  // the button of the 「发送中断」 box
    bool closes;
    bool removesServed;
};

// Closing during a batch asks nothing: it stops the batch at once, and the 「发送中断」 box then says
// who was served and who was cut short. 「退出」 (the default) closes the window, 「返回窗口」 keeps it,
// and the removal of the served contacts keeps it too, where the removal is of use. No button offers
// to go on.
TEST_F(Window, ClosingDuringABatchStopsItAtOnceThenTellsWhoWasServed) {
    // The window that closed stays closed, so it goes last.
    const CloseCase cases[] = {
        {"返回窗口", false, false}, {"删除已发送完毕的联系人", false, true}, {"退出", true, false}};
    for (const auto& c : cases) {
        fill("A\nB\nC", "m");
        holdBatchBeforeForCase("clipboard B");
        const int servedBefore = form.message_box.size();
        ModalBoxCatcher catcher({u(c.answer)});
        bool closedAtOnce = true;
        test::captureStdout([&] {
            form.show();
            startSend();
            waitUntilHeld();
            closedAtOnce = form.close();
            waitUntil([&] { return !form.batchRunning() && catcher.count() == 1; });
            QApplication::processEvents();
        });
        EXPECT_FALSE(closedAtOnce) << c.answer << ": the window stays for the box";
        ASSERT_EQ(catcher.count(), 1) << c.answer;
        EXPECT_EQ(catcher.seen().title, u("发送中断")) << c.answer;
        EXPECT_TRUE(catcher.seen().text.contains(u("您关闭了本工具的窗口"))) << c.answer;
        EXPECT_TRUE(catcher.seen().text.contains(u("“A”"))) << c.answer;
        EXPECT_TRUE(catcher.seen().text.contains(u("“B”已发出 0/1 条消息"))) << c.answer;
        EXPECT_TRUE(catcher.seen().buttons.contains(u("退出"))) << c.answer;
        EXPECT_TRUE(catcher.seen().buttons.contains(u("返回窗口"))) << c.answer;
        EXPECT_FALSE(catcher.seen().buttons.contains(u("继续发送"))) << c.answer;
        EXPECT_EQ(desktop.events().back().what, "clipboard B") << c.answer << ": nothing after the stop";
        EXPECT_EQ(form.message_box.size() - servedBefore, 1) << c.answer;
        EXPECT_EQ(form.isVisible(), !c.closes) << c.answer;
        EXPECT_EQ(form.textEdit_contact_person_need_to_send->toPlainText(), c.removesServed ? u("B\nC") : u("A\nB\nC"))
            << c.answer;
        EXPECT_TRUE(desktop.held().empty()) << c.answer;
        desktop.beforeEvent = nullptr;
        resetHold();
    }
}

// The press on the close button stopped the batch (the focus left the client) and its box came up
// before the close itself: the window stays under the box and goes once the box is answered.
TEST_F(Window, AClosingThatArrivesWhileTheStopBoxIsUpClosesOnceItIsAnswered) {
    fill("A\nB", "m");
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "clipboard B") desktop.activate(RecordingDesktop::kOwnApplication);
    };
    bool closedUnderTheBox = true;
    bool visibleUnderTheBox = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        closedUnderTheBox = form.close();
        visibleUnderTheBox = form.isVisible();
        box->done(QMessageBox::Ok);
    });
    poll.start(5);
    test::captureStdout([&] {
        form.show();
        clickSend();
    });
    EXPECT_FALSE(closedUnderTheBox);
    EXPECT_TRUE(visibleUnderTheBox);
    EXPECT_FALSE(form.isVisible()) << "gone once the box was answered";
    desktop.beforeEvent = nullptr;
}

TEST_F(Window, ClosingAfterTheBatchEndedClosesAtOnce) {
    fill("A", "m");
    ModalBoxCatcher catcher;
    test::captureStdout([&] {
        form.show();
        clickSend();
    });
    EXPECT_TRUE(form.close());
    EXPECT_EQ(catcher.count(), 0);
}

}  // namespace
}  // namespace pakto
