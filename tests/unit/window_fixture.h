#pragma once
// The tool's window over a recording desktop, with the helpers its tests share.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PaktoMainWindow.h"
#include "choreography.h"
#include "hang_limit.h"
#include "modal_box.h"
#include "recording_desktop.h"

namespace pakto {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using test::ModalBoxCatcher;

class Window : public ::testing::Test {
public:
    void fill(const char* contacts, const char* messages, bool confirmAll = true, bool addName = false) {
        if (contacts) form.textEdit_contact_person_need_to_send->setPlainText(u(contacts));
        form.textEdit_message_need_to_send->setPlainText(u(messages));
        for (QCheckBox* box : {form.checkBox_left, form.checkBox_right, form.checkBox_send_hotkey})
            box->setChecked(confirmAll);
        form.checkBox_add_name->setChecked(addName);
    }

    // Clicks 「发送信息」 and lets the batch, on its own thread, run out; its box is closed by then.
    void clickSend() {
        startSend();
        waitForTheBatchsEnd();
    }
    void startSend() { QTest::mouseClick(form.btn_send, Qt::LeftButton); }
    void pressSendWithSpace() {
        QTest::keyClick(form.btn_send, Qt::Key_Space);
        waitForTheBatchsEnd();
    }
    void waitForTheBatchsEnd() {
        waitUntil([&] { return !form.batchRunning(); });
        QApplication::processEvents();
    }

    // Runs the window's event loop until `done` holds; a test that never gets there fails, not hangs.
    // The limit allows minutes: the sanitizer build runs the ten-thousand-contact batch for seconds.
    static void waitUntil(const std::function<bool()>& done) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            // Minutes, not seconds: a slow build (sanitizers) must not fail where nothing hangs.
            ASSERT_LT(timer.elapsed(), test::kHangLimit.count()) << "the window never got there";
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    // The texts the batch put on the clipboard, in order: each contact's search, then its messages.
    std::vector<std::string> pastes() const {
        std::vector<std::string> out;
        for (const auto& event : desktop.events())
            if (event.what.rfind("clipboard ", 0) == 0) out.push_back(event.what.substr(10));
        return out;
    }

    // The status bar's preview of the request as it stands: it is made on a thread of its own once the
    // edits of one turn of the event loop are in.
    void letPreviewCome() {
        waitUntil([&] { return !form.previewPending(); });
    }

    // The batch's thread waits before the first event `what` until the test opens the gate or the
    // window asks the batch to stop, so the test sees the window in the middle of a batch.
    void holdBatchBefore(const std::string& what) {
        desktop.beforeEvent = [this, what](const std::string& event) {
            if (event != what || held_) return;
            held_ = true;
            while (!released_ && !form.stopRequested()) std::this_thread::yield();
        };
    }
    void waitUntilHeld() {
        waitUntil([&] { return held_.load(); });
    }
    void releaseBatch() { released_ = true; }
    // For a table of cases, each holding its own batch.
    void holdBatchBeforeForCase(const std::string& what) {
        resetHold();
        holdBatchBefore(what);
    }
    void resetHold() {
        held_ = false;
        released_ = false;
    }

    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    MainForm form{recording.automation};

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> released_{false};
};

}  // namespace pakto
