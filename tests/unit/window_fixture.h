#pragma once
// The tool's window over a recording desktop, with the helpers its tests share.

#include <gtest/gtest.h>

#include <QTest>

#include "PaktoMainWindow.h"
#include "choreography.h"
#include "modal_box.h"
#include "recording_desktop.h"

namespace pakto {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using testing::ModalBoxCatcher;

class Window : public ::testing::Test {
protected:
    void fill(const char* contacts, const char* messages, bool confirmAll = true, bool addName = false) {
        if (contacts) form.textEdit_contact_person_need_to_send->setPlainText(u(contacts));
        form.textEdit_message_need_to_send->setPlainText(u(messages));
        for (QCheckBox* box : {form.checkBox_left, form.checkBox_right, form.checkBox_send_hotkey})
            box->setChecked(confirmAll);
        form.checkBox_add_name->setChecked(addName);
    }

    void clickSend() { QTest::mouseClick(form.btn_send, Qt::LeftButton); }

    testing::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    MainForm form;
};

}  // namespace pakto
