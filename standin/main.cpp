// pakto-standin: a client of our own that answers the tool's clicks and keys the way the real
// messaging client does, so a user can rehearse a batch and the end-to-end tests have a target.

#include "click_activation.h"
#include "client_dialog.h"
#include "qt_chinese_texts.h"
#include "qt_platform_settings.h"
#include "standin_window.h"
#include "transcript.h"
#include "window_placement.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct Options {
    QString transcriptPath;  // empty: no transcript
    // Not empty: after the first message sent, the main window hides and a second window of the
    // stand-in's own takes its place, writing its replies here (a chat opened in a window of its
    // own, as the real client does).
    QString secondWindowTranscriptPath;
    int slowOpenMs = 0;
    int busyAfterSendMs = 0;
    std::optional<int> searchDelayMs;  // nothing: the plain search, whose hit is there at once
    // Given: a dialog of the stand-in's own takes the focus this long after the chat of this name
    // first opened.
    struct DialogCue {
        QString chat;
        int afterMs = 100;
    };
    std::optional<DialogCue> dialogAfterOpen;
};

// "NAME[:MS]": the milliseconds after the last colon, where they are a number.
Options::DialogCue dialogCue(const QString& value) {
    Options::DialogCue cue{value};
    const int colon = value.lastIndexOf(QLatin1Char(':'));
    bool number = false;
    const int ms = colon < 0 ? 0 : value.mid(colon + 1).toInt(&number);
    if (number && ms >= 0) cue = {value.left(colon), ms};
    return cue;
}

// A number of milliseconds given with `option`; a value that is none ends the stand-in with a message.
int milliseconds(const QCommandLineParser& parser, const QCommandLineOption& option) {
    bool number = false;
    const int ms = parser.value(option).toInt(&number);
    if (!number || ms < 0) {
        std::fprintf(stderr, "--%s 需要一个不小于 0 的毫秒数\n", option.names().constFirst().toUtf8().constData());
        std::exit(2);
    }
    return ms;
}

Options parseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pakto 演练用客户端：在真实客户端之前演练一次发送。"));
    parser.addHelpOption();
    const QCommandLineOption transcript(QStringLiteral("transcript"),
                                        QStringLiteral("把每一次响应逐行写入该文件（JSON）。"), QStringLiteral("文件"));
    const QCommandLineOption left(QStringLiteral("geometry-left"), QStringLiteral("占据主屏幕左半边（默认）。"));
    const QCommandLineOption secondWindow(
        QStringLiteral("second-window"),
        QStringLiteral("发出第一条消息后隐藏主窗口，在同一位置显示本程序的第二个窗口，"
                       "其响应写入该文件。"),
        QStringLiteral("文件"));
    const QCommandLineOption slowOpen(QStringLiteral("slow-open"),
                                      QStringLiteral("每次打开聊天时忙碌这么多毫秒，其间不处理任何输入，"
                                                     "像一个慢的客户端。"),
                                      QStringLiteral("毫秒"), QStringLiteral("0"));
    const QCommandLineOption busyAfterSend(QStringLiteral("busy-after-send"),
                                           QStringLiteral("每发出一条消息后忙碌这么多毫秒，其间不处理任何输入，"
                                                          "像一个正在上传、显示和同步聊天的客户端。"),
                                           QStringLiteral("毫秒"), QStringLiteral("0"));
    const QCommandLineOption searchDelay(
        QStringLiteral("search-delay"),
        QStringLiteral("搜索文字改变后，过这么多毫秒才显示搜索结果；"
                       "Enter 或 Ctrl+Enter 打开当时显示的第一个结果，没有结果则什么也不打开。"),
        QStringLiteral("毫秒"));
    const QCommandLineOption dialogAfterOpen(
        QStringLiteral("dialog-after-open"),
        QStringLiteral("名为 NAME 的聊天第一次打开后，过 MS 毫秒（默认 100）弹出本程序自己的对话框并取得键盘焦点，"
                       "像微信的通知或更新提示；对话框收到的每个按键都写入记录。"),
        QStringLiteral("NAME[:MS]"));
    parser.addOption(transcript);
    parser.addOption(dialogAfterOpen);
    parser.addOption(left);
    parser.addOption(secondWindow);
    parser.addOption(slowOpen);
    parser.addOption(busyAfterSend);
    parser.addOption(searchDelay);
    parser.process(app);
    Options options{parser.value(transcript),
                    parser.value(secondWindow),
                    milliseconds(parser, slowOpen),
                    milliseconds(parser, busyAfterSend),
                    std::nullopt,
                    std::nullopt};
    if (parser.isSet(searchDelay)) options.searchDelayMs = milliseconds(parser, searchDelay);
    if (parser.isSet(dialogAfterOpen)) options.dialogAfterOpen = dialogCue(parser.value(dialogAfterOpen));
    return options;
}

std::unique_ptr<pakto::standin::TranscriptWriter> openTranscript(const QString& path) {
    auto transcript = std::make_unique<pakto::standin::TranscriptWriter>(path.toStdString());
    if (!transcript->isOpen()) {
        std::fprintf(stderr, "无法写入记录文件：%s\n", path.toUtf8().constData());
        return nullptr;
    }
    return transcript;
}

// A window of the stand-in that a click raises and activates, on the left half.
std::unique_ptr<pakto::standin::StandinWindow> makeWindow(pakto::standin::TranscriptWriter* transcript,
                                                          const Options& options) {
    auto window = std::make_unique<pakto::standin::StandinWindow>(transcript);
    pakto::standin::ChatClient& client = window->client();
    client.setSlowOpen(std::chrono::milliseconds(options.slowOpenMs));
    client.setBusyAfterSend(std::chrono::milliseconds(options.busyAfterSendMs));
    if (options.searchDelayMs) client.setSearchDelay(std::chrono::milliseconds(*options.searchDelayMs));
    pakto::standin::StandinWindow* w = window.get();
    new pakto::standin::ClickActivation(*w, [w] { w->recordFocusByClick(); });
    pakto::standin::placeOnLeftHalf(*w);
    return window;
}

// The dialog over `window`, shown once, `cue.afterMs` after the cue's chat first opened; its replies go to
// the window's transcript.
void popUpDialogAfterOpen(pakto::standin::StandinWindow& window, pakto::standin::TranscriptWriter* transcript,
                          const Options::DialogCue& cue) {
    auto* dialog = new pakto::standin::ClientDialog(&window, [&window, transcript](pakto::standin::TranscriptEntry e) {
        if (!transcript) return;
        if (const pakto::standin::Chat* chat = window.client().chats().openChat()) e.chat = chat->name;
        transcript->write(std::move(e));
    });
    auto cued = std::make_shared<bool>(false);
    QObject::connect(&window, &pakto::standin::StandinWindow::chatOpened, dialog,
                     [dialog, cue, cued](const QString& name) {
                         if (name != cue.chat || std::exchange(*cued, true)) return;
                         QTimer::singleShot(cue.afterMs, dialog, [dialog] { dialog->popUp(); });
                     });
}

}  // namespace

int main(int argc, char* argv[]) {
    pakto::scaleToTheMonitorOnWindows();
    QApplication app(argc, argv);
    pakto::installQtChineseTexts(app);
    QApplication::setApplicationName(QStringLiteral("pakto-standin"));
    const Options options = parseOptions(app);

    std::unique_ptr<pakto::standin::TranscriptWriter> transcript, secondTranscript;
    if (!options.transcriptPath.isEmpty() && !(transcript = openTranscript(options.transcriptPath))) {
        return 2;
    }
    if (!options.secondWindowTranscriptPath.isEmpty() &&
        !(secondTranscript = openTranscript(options.secondWindowTranscriptPath))) {
        return 2;
    }

    const auto window = makeWindow(transcript.get(), options);
    std::unique_ptr<pakto::standin::StandinWindow> second;
    if (secondTranscript) {
        QObject::connect(window.get(), &pakto::standin::StandinWindow::messageSent, [&] {
            if (second) {
                return;
            }
            // The second first, then the main window goes: the activation passes within the client,
            // as when a client opens a window of its own (Windows loses track of it the other way).
            second = makeWindow(secondTranscript.get(), options);
            second->setWindowTitle(QStringLiteral("Pakto 演练用客户端 – 聊天窗口"));
            second->show();
            second->raise();
            second->activateWindow();
            window->hide();
        });
    }
    if (options.dialogAfterOpen) popUpDialogAfterOpen(*window, transcript.get(), *options.dialogAfterOpen);
    window->show();
    return app.exec();
}
