// The window when the desktop ends under it (a signal, a console event, the session's end): the batch
// stops before its next key with nothing held, and the terminal is told where it stopped and who was
// served, since no box can be read any more. The session's end may still be called off, so its box
// follows.

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

class WindowDesktopEnd : public Window {
protected:
    // The batch's thread waits just before the Ctrl of B's Ctrl+F until the stop is asked, then presses
    // it: the stop then finds a chord half done, with its F still to come.
    void holdBeforeTheCtrlOfBsSearch() {
        desktop.beforeEvent = [this, clicks = 0](const std::string& what) mutable {
            if (what == "button down") ++clicks;
            if (what != "down Ctrl" || clicks != 2 || reached_) return;
            reached_ = true;
            while (!form.stopRequested()) std::this_thread::yield();
        };
    }

    // Ends the desktop in the middle of B's search; what the terminal is told.
    std::string endDesktopInTheMiddleOfBsSearch(const DesktopEnd& end) {
        fill("A\nB\nC", "m");
        holdBeforeTheCtrlOfBsSearch();
        std::string told;
        test::captureStdout([&] {
            startSend();
            waitUntil([&] { return reached_.load(); });
            told = test::captureStderr([&] { form.stopForDesktopEnd(end); });
        });
        EXPECT_FALSE(form.batchRunning()) << "stopped before the call returned";
        return told;
    }

    std::atomic<bool> reached_{false};
};

const char* const kStoppedInBsSearch =
    "桌面正在结束（退出登录、关机、关闭了启动本工具的终端或收到了结束信号），发送已立即停止。\n"
    "\n"
    "本次已发送完毕的联系人（1 个）：\n"
    "“A”\n"
    "\n"
    "“B”已发出 0/1 条消息，其后的联系人都没有发送。\n"
    "\n"
    "本次发送的按键都发往了：微信（WeChat.exe）。";

TEST_F(WindowDesktopEnd, ASignalStopsTheBatchBeforeItsNextKeyAndTellsTheTerminalWhoWasServed) {
    ModalBoxCatcher catcher;
    const std::string told = endDesktopInTheMiddleOfBsSearch({true, SIGTERM, u("SIGTERM")});
    EXPECT_EQ(told,
              std::string("Pakto：收到 SIGTERM，发送已停止，本工具按下的键都已松开。\n\n") + kStoppedInBsSearch + "\n");
    ASSERT_GE(desktop.events().size(), 2u);
    EXPECT_EQ(desktop.events().at(desktop.events().size() - 2).what, "down Ctrl");
    EXPECT_EQ(desktop.events().back().what, "up Ctrl") << "the Ctrl let go, no F after it";
    EXPECT_TRUE(desktop.held().empty());
    QApplication::processEvents();
    EXPECT_EQ(catcher.count(), 0) << "the process ends: no box";
    EXPECT_EQ(form.message_box, QStringList{u("成功发送消息给A.")});
}

// The session asks first, and another program may call it off: the user then finds the box.
TEST_F(WindowDesktopEnd, TheSessionsEndStopsTheBatchTheSameWayAndTheBoxFollows) {
    ModalBoxCatcher catcher;
    const std::string told = endDesktopInTheMiddleOfBsSearch({false, 0, u("WM_QUERYENDSESSION")});
    EXPECT_EQ(told, std::string("Pakto：收到 WM_QUERYENDSESSION，发送已停止，本工具按下的键都已松开。\n\n") +
                        kStoppedInBsSearch + "\n");
    EXPECT_EQ(desktop.events().back().what, "up Ctrl");
    EXPECT_TRUE(desktop.held().empty());
    EXPECT_EQ(catcher.count(), 0) << "not while the session's question is answered";
    waitUntil([&] { return catcher.count() == 1; });
    EXPECT_EQ(catcher.seen().title, u("发送中断"));
    EXPECT_EQ(catcher.seen().text, u(kStoppedInBsSearch));
    EXPECT_TRUE(form.btn_send->isEnabled());
}

// The batch's thread reached the batch's end just before the session's question, and its end has not
// been handed over yet: nothing was cut short, so the answer lets the session end.
TEST_F(WindowDesktopEnd, ABatchThatRanThroughJustBeforeTheSessionsQuestionWasNotCutShort) {
    ModalBoxCatcher catcher;
    fill("A", "m");
    std::atomic<int> events{0};
    desktop.beforeEvent = [&events](const std::string&) { ++events; };
    bool cutShort = true;
    test::captureStdout([&] {
        startSend();
        // The batch's events on the virtual clock come at once; 0.3 s with none after them is its end.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int seen = -1; seen != events.load() && std::chrono::steady_clock::now() < limit;) {
            seen = events.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ASSERT_GT(events.load(), 0);
        test::captureStderr([&] { cutShort = form.stopForDesktopEnd({false, 0, u("WM_QUERYENDSESSION")}); });
    });
    EXPECT_FALSE(cutShort);
    EXPECT_FALSE(form.batchRunning());
    QApplication::processEvents();
    EXPECT_EQ(catcher.count(), 0);
}

TEST_F(WindowDesktopEnd, WithNoBatchASignalIsOnlyNamedAndTheSessionsEndChangesNothing) {
    ModalBoxCatcher catcher;
    EXPECT_EQ(test::captureStderr([&] {
                  form.stopForDesktopEnd({true, SIGHUP, u("SIGHUP")});
              }),
              "Pakto：收到 SIGHUP，没有正在进行的发送，已退出。\n");
    EXPECT_EQ(test::captureStderr([&] { form.stopForDesktopEnd({false, 0, u("WM_QUERYENDSESSION")}); }), "");
    QApplication::processEvents();
    EXPECT_EQ(catcher.count(), 0);
    EXPECT_TRUE(desktop.events().empty());
}

}  // namespace
}  // namespace pakto
