// What the event that pressed Send tells the batch: the time from which the user's Esc counts, when the
// event carries one, and the second click of a double click on Send, which is no stop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "stdout_capture.h"
#include "window_fixture.h"

namespace pakto {
namespace {

// A click on Send, its press and its release stamped with the platform's times in milliseconds.
void clickAt(QWidget* button, unsigned long pressAt, unsigned long releaseAt) {
    const QPoint centre = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(pressAt);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, button->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(releaseAt);
    QApplication::sendEvent(button, &release);
}

// A key made by a program rather than typed (QTest's, or one sent to the window with X11's CurrentTime)
// carries the time 0. The server's clock stands at 5,000,000 ms here: counting from 0 would keep an
// Esc tapped long before Send and stop the batch at once.
TEST_F(Window, AnEscBeforeASendWhoseKeyHasNoTimeIsForgotten) {
    desktop.inputClockAtZero = 5000000;
    fill("A", "m");
    desktop.tapEscape();
    ModalBoxCatcher catcher;
    test::captureStdout([&] { pressSendWithSpace(); });
    EXPECT_EQ(catcher.count(), 0) << catcher.seen().text.toStdString();
    EXPECT_EQ(form.message_box, QStringList{u("成功发送消息给A.")});
}

// The same Send with an Esc once the batch is under way stops it.
TEST_F(Window, AnEscAfterASendWhoseKeyHasNoTimeStopsTheBatch) {
    desktop.inputClockAtZero = 5000000;
    fill("A", "m");
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "button down") desktop.tapEscape();
    };
    ModalBoxCatcher catcher;
    test::captureStdout([&] { pressSendWithSpace(); });
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.seen().text.contains(u("您按下了 Esc 键"))) << catcher.seen().text.toStdString();
    EXPECT_TRUE(form.message_box.isEmpty());
}

struct SecondClickCase {
    const char* name;
    unsigned long pressAt;  // the second press on Send; the first click's release was at 10,080 ms
    bool stops;
};

// The first click of a double click on Send starts the batch; its second press comes on the disabled
// button within the double-click interval and is no stop. A click on it well after that is the user's
// click on the tool's window.
TEST_F(Window, TheSecondClickOfADoubleClickOnSendIsNoStop) {
    const int interval = QApplication::doubleClickInterval();
    ASSERT_GT(interval, 120);
    ASSERT_LT(interval, 3000);
    const SecondClickCase cases[] = {
        {"a double click", 10200, false},
        {"a click 3 s later", 13080, true},
    };
    for (const auto& c : cases) {
        const int servedBefore = form.message_box.size();
        fill("A", "m");
        holdBatchBeforeForCase("button down");
        ModalBoxCatcher catcher;
        test::captureStdout([&] {
            clickAt(form.btn_send, 10000, 10080);
            ASSERT_TRUE(form.batchRunning()) << c.name;
            waitUntilHeld();
            clickAt(form.btn_send, c.pressAt, c.pressAt + 80);
            releaseBatch();
            waitForTheBatchsEnd();
        });
        if (!c.stops) {
            EXPECT_EQ(catcher.count(), 0) << c.name << ": " << catcher.seen().text.toStdString();
            EXPECT_EQ(form.message_box.size() - servedBefore, 1) << c.name;
            continue;
        }
        ASSERT_EQ(catcher.count(), 1) << c.name;
        EXPECT_TRUE(catcher.seen().text.contains(u("您点击了本工具的窗口"))) << c.name;
        EXPECT_EQ(form.message_box.size(), servedBefore) << c.name;
    }
}

}  // namespace
}  // namespace pakto
