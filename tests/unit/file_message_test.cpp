// A file message on the recording desktop's virtual clock: it goes out as a text does, with no name
// before it, its client's read holds the send key as a text's does, a file gone by its paste stops the
// batch before that paste, and no other program's clipboard can stand in for the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "automation_error.h"
#include "choreography.h"
#include "failure_message.h"
#include "file_fixture.h"
#include "recording_desktop.h"
#include "send_batch.h"
#include "stop_fixture.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;
using test::concat;
using test::forwardAndSearch;
using test::render;
using test::sendMessage;
using test::stopOf;
using test::u;

QString fileLine(const QString& path) { return u("[文件] ") + path; }

class FileMessage : public ::testing::Test {
protected:
    test::FileFolder folder;
    const QString poster = folder.file(u("海报.png"));
    const std::string posterUtf8 = poster.toStdString();
    test::RecordingContext recording;
    RecordingDesktop& desktop = recording.desktop;
    QStringList log;
};

TEST_F(FileMessage, GoesOutAsATextDoesWithNoNameBeforeIt) {
    runBatch(recording.automation, {{u("张小明")}, {u("m1"), fileLine(poster)}, true}, log);
    // The recording names a file written to the clipboard "clipboard file <path>".
    EXPECT_EQ(render(desktop.events()), concat({forwardAndSearch(0, "张小明"), sendMessage(2.1, "小明 m1"),
                                                sendMessage(2.9, "file " + posterUtf8)}));
    EXPECT_EQ(desktop.elapsed(), 3700ms);
    EXPECT_EQ(desktop.clipboardFile(), posterUtf8);
    ASSERT_EQ(desktop.clipboardReadsDone().size(), 3u) << "the search, the text, the file";
    EXPECT_TRUE(desktop.clipboardReadsDone().back().file);
    EXPECT_EQ(desktop.clipboardReadsDone().back().text, posterUtf8);
    EXPECT_EQ(log, QStringList{u("成功发送消息给张小明.")});
    EXPECT_TRUE(desktop.held().empty());
}

// The file's V goes down at 2.5 s and the client reads it at 4.0 s: Ctrl+Enter keeps its 0.2 s after
// that read, 1.4 s later than planned.
TEST_F(FileMessage, ABusyClientHoldsTheSendKeyUntilItHasReadTheFile) {
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "clipboard file " + posterUtf8) desktop.pasteReadDelay = 1500ms;
    };
    runBatch(recording.automation, {{u("A")}, {fileLine(poster)}, false}, log);
    EXPECT_EQ(render(desktop.events()),
              concat({forwardAndSearch(0, "A"), sendMessage(2.1, "file " + posterUtf8, 1.4)}));
    EXPECT_EQ(desktop.elapsed(), 4300ms);
}

struct GoneCase {
    const char* name;
    std::function<void(const std::string& path)> change;  // what the user does to the file meanwhile
    FileProblem problem;
    const char* words;
};

// The file goes while the text before it is pasted: the file's Ctrl+A has gone out, then its last look
// finds it gone, and neither the clipboard nor a V of it follow.
TEST_F(FileMessage, AFileGoneByItsPasteStopsTheBatchBeforeThePasteAndTheBoxNamesIt) {
    namespace fs = std::filesystem;
    const GoneCase cases[] = {
        {"deleted", [](const std::string& p) { fs::remove(fs::u8path(p)); }, FileProblem::Missing, "不存在"},
        {"a folder in its place",
         [](const std::string& p) {
             fs::remove(fs::u8path(p));
             fs::create_directory(fs::u8path(p));
         },
         FileProblem::Folder, "是文件夹"},
    };
    for (const GoneCase& c : cases) {
        test::FileFolder own;
        const QString path = own.file(u("价目表.pdf"));
        test::RecordingContext fresh;
        fresh.desktop.beforeEvent = [&](const std::string& what) {
            if (what == "clipboard m1") c.change(path.toStdString());
        };
        const Batch batch{{u("A"), u("B")}, {u("m1"), fileLine(path), u("m2")}, false};
        const std::optional<BatchStopped> stop = stopOf(fresh.automation, batch, log);
        ASSERT_TRUE(stop) << c.name;
        ASSERT_EQ(stop->kind(), FailureKind::FileUnavailable) << c.name;
        const auto& gone = std::get<FileUnavailable>(stop->failure());
        EXPECT_EQ(gone.utf8Path, path.toStdString()) << c.name;
        EXPECT_EQ(gone.problem, c.problem) << c.name;
        EXPECT_EQ(render(fresh.desktop.events()),
                  concat({forwardAndSearch(0, "A"),
                          sendMessage(2.1, "m1"),
                          {"3.100 down Ctrl", "3.100 down A", "3.100 up A", "3.100 up Ctrl"}}))
            << c.name;
        EXPECT_EQ(fresh.desktop.clipboard(), "m1") << c.name;
        EXPECT_FALSE(fresh.desktop.clipboardFile()) << c.name;
        EXPECT_TRUE(fresh.desktop.held().empty()) << c.name;
        EXPECT_EQ(stop->where().served, 0) << c.name;
        EXPECT_EQ(stop->where().interrupted, u("A")) << c.name;
        EXPECT_EQ(stop->where().sentOfInterrupted, 1) << c.name;
        EXPECT_FALSE(stop->where().pasteLeftUnsent) << c.name;
        EXPECT_EQ(failureMessage(*stop, batch),
                  u("发送前再次检查时，要发送的文件“%1”%2。发送在粘贴这个文件之前停止了，这个文件没有发出，"
                    "此后也没有再输入任何内容。请确认文件还在原处并且可以打开后再发送。\n\n"
                    "本次没有联系人发送完毕。\n"
                    "“A”已发出 1/3 条消息，其后的联系人都没有发送。\n\n"
                    "本次发送的按键都发往了：微信（WeChat.exe）。")
                      .arg(path, u(c.words)))
            << c.name;
    }
}

// A clipboard manager that takes the clipboard over may serve the file's path as a text, which the
// client would paste as the message: any other owner stops the batch before the send key, where a text
// served again unchanged would pass.
TEST_F(FileMessage, NoOtherProgramsClipboardStandsInForTheFile) {
    desktop.beforeEvent = [&](const std::string& what) {
        if (what == "up V" && desktop.clipboardFile()) desktop.takeClipboard(posterUtf8);
    };
    const std::optional<BatchStopped> stop = stopOf(recording.automation, {{u("A")}, {fileLine(poster)}, false}, log);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind(), FailureKind::ClipboardChanged);
    // The file's paste up to its Ctrl's release; no Ctrl+Enter.
    test::Timeline pasted = sendMessage(2.1, "file " + posterUtf8);
    pasted.resize(9);
    EXPECT_EQ(render(desktop.events()), concat({forwardAndSearch(0, "A"), pasted}));
    EXPECT_EQ(stop->where().pasteLeftUnsent, std::optional<Pasted>(Pasted::file(posterUtf8)));
    EXPECT_TRUE(desktop.held().empty());
}

}  // namespace
}  // namespace pakto
