// pakto-typing-benchmark: how long a key typed into the contact editor keeps the window busy, at a
// contact list of thousands of lines, while the status bar's preview of what Send would do is made
// after every edit; beside it, the same keys into a bare editor of the same text (the editor's own
// cost), the time from a single key until the bar shows its preview, and the preview alone. Keys go
// through Qt's event delivery as a keyboard's do; a key's time runs from its press to the end of the
// event loop's turn that handled and repainted it.
//
//   pakto-typing-benchmark [CONTACT_LINES [KEYS]]     (default 10000 lines, 200 keys, 3 messages)

#include <QApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PaktoMainWindow.h"
#include "automation_context.h"
#include "recording_desktop.h"
#include "send_preview.h"

namespace {

struct Figures {
    double median, p90, largest;  // milliseconds
};

Figures figuresOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    return {at(0.5), at(0.9), ms.back()};
}

QString contactText(int lines) {
    QStringList contacts;
    for (int i = 1; i <= lines; ++i) contacts << QStringLiteral("联系人%1").arg(i, 5, 10, QLatin1Char('0'));
    return contacts.join(QLatin1Char('\n'));
}

// Types `keys` letters at the end of the editor's text, one event loop turn after each.
std::vector<double> typeInto(QTextEdit& editor, int keys) {
    editor.moveCursor(QTextCursor::End);
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < keys; ++i) {
        timer.start();
        QTest::keyClick(&editor, static_cast<char>('a' + i % 26));
        QApplication::processEvents();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

// Single keys with the preview awaited after each: what a user who types and looks at the bar waits.
std::vector<double> keysUntilPreviewed(MainForm& form, int keys) {
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < keys; ++i) {
        timer.start();
        QTest::keyClick(form.textEdit_contact_person_need_to_send, static_cast<char>('a' + i % 26));
        while (form.previewPending()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void print(const char* what, const Figures& f) {
    std::printf("%-44s median %7.2f ms   p90 %7.2f ms   largest %7.2f ms\n", what, f.median, f.p90, f.largest);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int keys = argc > 2 ? std::atoi(argv[2]) : 200;
    if (lines < 1 || keys < 1) {
        std::fprintf(stderr, "usage: pakto-typing-benchmark [CONTACT_LINES [KEYS]]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString contacts = contactText(lines);
    const QString messages = QStringLiteral("明天上午十点开会，请准时参加。\n收到请回复，谢谢！\n会议室在三楼。");

    // Nothing is sent from here: the window's automation works a recording desktop.
    pakto::RecordingDesktop desktop;
    pakto::AutomationContext automation(desktop);
    MainForm form(automation);
    form.textEdit_contact_person_need_to_send->setPlainText(contacts);
    form.textEdit_message_need_to_send->setPlainText(messages);
    for (QCheckBox* box : {form.checkBox_left, form.checkBox_right, form.checkBox_send_hotkey}) box->setChecked(true);
    form.show();
    QApplication::processEvents();
    form.textEdit_contact_person_need_to_send->setFocus();
    const Figures withPreview = figuresOf(typeInto(*form.textEdit_contact_person_need_to_send, keys));
    const Figures untilPreviewed = figuresOf(keysUntilPreviewed(form, std::min(keys, 20)));
    const QString said = form.statusBar()->currentMessage();

    QTextEdit bare;
    bare.setAcceptRichText(false);
    bare.resize(form.textEdit_contact_person_need_to_send->size());
    bare.setPlainText(contacts);
    bare.show();
    QApplication::processEvents();
    bare.setFocus();
    const Figures bareEditor = figuresOf(typeInto(bare, keys));

    pakto::SendRequest request;
    request.contactText = form.textEdit_contact_person_need_to_send->toPlainText();
    request.messageText = messages;
    request.clientSnappedLeft = request.toolSnappedRight = request.sendHotkeyConfirmed = true;
    std::vector<double> previewMs;
    QElapsedTimer timer;
    for (int i = 0; i < 20; ++i) {
        timer.start();
        (void)pakto::sendPreview(request);
        previewMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }

    std::printf("%d contact lines x 3 messages, %d keys, platform %s\n", lines, keys,
                qPrintable(QGuiApplication::platformName()));
    print("a key in the tool's contact editor", withPreview);
    print("a key in a bare editor of the same text", bareEditor);
    print("a single key until the bar shows its preview", untilPreviewed);
    print("the preview alone (20 runs)", figuresOf(previewMs));
    std::printf("status bar: %s\n", said.toUtf8().constData());
    return 0;
}
