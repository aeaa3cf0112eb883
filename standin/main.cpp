// pakto-standin: a client of our own that answers the tool's clicks and keys the way the real
// messaging client does, so a user can rehearse a batch and the end-to-end tests have a target.

#include "click_activation.h"
#include "qt_chinese_texts.h"
#include "qt_platform_settings.h"
#include "standin_window.h"
#include "transcript.h"
#include "window_placement.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <memory>

namespace {

struct Options {
    QString transcriptPath;  // empty: no transcript
};

Options parseOptions(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pakto 演练用客户端：在真实客户端之前演练一次发送。"));
    parser.addHelpOption();
    const QCommandLineOption transcript(QStringLiteral("transcript"),
                                        QStringLiteral("把每一次响应逐行写入该文件（JSON）。"),
                                        QStringLiteral("文件"));
    const QCommandLineOption left(QStringLiteral("geometry-left"),
                                  QStringLiteral("占据主屏幕左半边（默认）。"));
    parser.addOption(transcript);
    parser.addOption(left);
    parser.process(app);
    return Options{parser.value(transcript)};
}

}  // namespace

int main(int argc, char* argv[])
{
    pakto::scaleToTheMonitorOnWindows();
    QApplication app(argc, argv);
    pakto::installQtChineseTexts(app);
    QApplication::setApplicationName(QStringLiteral("pakto-standin"));
    const Options options = parseOptions(app);

    std::unique_ptr<pakto::standin::TranscriptWriter> transcript;
    if (!options.transcriptPath.isEmpty()) {
        transcript = std::make_unique<pakto::standin::TranscriptWriter>(
            options.transcriptPath.toStdString());
        if (!transcript->isOpen()) {
            std::fprintf(stderr, "无法写入记录文件：%s\n", options.transcriptPath.toUtf8().constData());
            return 2;
        }
    }

    pakto::standin::StandinWindow window(transcript.get());
    new pakto::standin::ClickActivation(window, [&window] { window.recordFocusByClick(); });
    pakto::standin::placeOnLeftHalf(window);
    window.show();
    return app.exec();
}
