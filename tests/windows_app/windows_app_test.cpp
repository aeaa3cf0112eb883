// What a Windows user gets: the zip unpacked into a fresh Wine prefix, pakto.exe started from there
// beside the stand-in client from the same zip, and the form worked from outside the way a user
// works it. Every program runs from the unpacked folder, so a DLL or plugin the zip lacks fails here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "child_process.h"
#include "e2e_fixture.h"
#include "expected_replies.h"
#include "pe_imports.h"
#include "race.h"
#include "sample_messages.h"
#include "tool_form.h"
#include "transcript_parser.h"
#include "transcript_reader.h"
#include "wine_session.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Wine adds its own event handling to the stand-in's reaction time; still far below the 0.1 s that a
// dropped or doubled wait would move a gap by.
constexpr int kSlackMs = 40;
// The first program of a fresh prefix waits for Wine to set up its fonts and window station: of all
// the waits for something that must come, this one is given the most.
constexpr std::chrono::milliseconds kStartLimit = 2 * kHangLimit;

// One Wine prefix serves every test of the binary: making one takes longer than most tests.
class WinePrefixEnvironment : public ::testing::Environment {
public:
    // The scaled runs of the suite (ctest's pakto_windows_app_tests_144dpi...) name their scale here.
    static int sessionDpi() {
        const char* dpi = std::getenv("PAKTO_WINE_DPI");
        return dpi ? std::atoi(dpi) : 96;
    }
    void SetUp() override {
        try {
            session_ = std::make_unique<WineSession>(PAKTO_WINDOWS_ZIP, sessionDpi());
            // A user's desktop is there before and between their programs, as this one is between tests.
            desktopInUse_ =
                std::make_unique<ChildProcess>(std::vector<std::string>{"wine", PAKTO_WINDOW_PROBE_EXE, "stay"});
        } catch (const std::exception& e) {
            FAIL() << e.what();  // a fatal failure here runs no test
        }
    }
    void TearDown() override {
        desktopInUse_.reset();
        session_.reset();
    }
    static WineSession& session() { return *session_; }

private:
    static std::unique_ptr<WineSession> session_;
    static std::unique_ptr<ChildProcess> desktopInUse_;
};
std::unique_ptr<WineSession> WinePrefixEnvironment::session_;
std::unique_ptr<ChildProcess> WinePrefixEnvironment::desktopInUse_;
const auto* const kWinePrefix = ::testing::AddGlobalTestEnvironment(new WinePrefixEnvironment);

class WindowsAppTest : public ::testing::Test {
protected:
    static WineSession& session() { return WinePrefixEnvironment::session(); }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string("windows-app.") + info->name();
        std::replace(name_.begin(), name_.end(), '/', '-');  // a parameterized test's name is a file's
        transcript_ = artefactPath(name_ + "-transcript.jsonl");
        std::remove(transcript_.c_str());
    }

    std::string program(const std::string& exe) const { return session().programFolder() + "/" + exe; }

    void startStandin(const std::vector<std::string>& options = {}) {
        std::vector<std::string> argv{"wine", program("pakto-standin.exe"), "--transcript",
                                      WineSession::windowsPath(transcript_)};
        argv.insert(argv.end(), options.begin(), options.end());
        standin_ = std::make_unique<ChildProcess>(argv);
        waitForVisibleWindowTitled(kStandinTitle, kStartLimit);
        ASSERT_TRUE(fs::exists(transcript_)) << "the stand-in wrote no transcript";
    }

    // The Win32 stand-in, built beside the zip: a plain window, so its reading of the clipboard is
    // Windows' own, not Qt's.
    void startWin32Standin(const std::vector<std::string>& options) {
        std::vector<std::string> argv{"wine", PAKTO_WIN32_STANDIN_EXE};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(WineSession::windowsPath(transcript_));
        standin_ = std::make_unique<ChildProcess>(argv);
        waitForVisibleWindowTitled(kWin32StandinTitle, kStartLimit);
        ASSERT_TRUE(fs::exists(transcript_)) << "the stand-in wrote no transcript";
    }

    // Started the way a user starts it from a console: through cmd, whose output the test reads; its
    // standard error goes to the file `errorsTo` when one is named.
    void startTool(const std::string& errorsTo = {}) {
        tool_ = std::make_unique<ChildProcess>(std::vector<std::string>{"wine", "cmd", "/c", program("pakto.exe")},
                                               std::map<std::string, std::string>{}, errorsTo);
        window_ = waitForVisibleWindowTitled("Pakto主界面", kStartLimit);
        std::istringstream screen(runTool({"xdotool", "getdisplaygeometry"}));
        int width = 0, height = 0;
        screen >> width >> height;
        xdotool({"windowmove", "--sync", std::to_string(window_), std::to_string(width / 2), "0"});
        ASSERT_EQ(windowGeometry(window_).x, width / 2);
        // The pointer rests where a user's would, away from the corners that stop a batch, wherever
        // an earlier test left it.
        xdotool({"mousemove", std::to_string(width / 2), std::to_string(height / 2)});
        form_ = std::make_unique<ToolForm>(window_);
    }

    ToolForm& form() { return *form_; }

    // Once the replies came: `expected` and nothing after them, each gap the choreography's; the screen
    // is kept as `screenshot`.
    void expectEveryReplyOnTime(const std::vector<std::string>& expected, const std::string& screenshot) {
        waitForReplyCount(transcript_, expected.size(), kReplyLimit);
        std::this_thread::sleep_for(600ms);  // whatever came after the last send would show by now
        const std::vector<Reply> replies = readTranscript(transcript_);
        EXPECT_THAT(describe(replies), ::testing::ElementsAreArray(expected));
        expectChoreographyGaps(replies, kSlackMs);
        saveScreenshot(artefactPath(name_ + screenshot));
    }

    // What a tool's box says, copied out with Ctrl+C as a Windows user copies a message box's text:
    // its title, its text and its buttons, each between lines of dashes.
    static std::string copiedBoxText(const std::string& title) {
        const unsigned long box = waitForVisibleWindowTitled(title);
        xdotool({"windowfocus", "--sync", std::to_string(box), "key", "ctrl+c"});
        const std::string copied = "---------------------------\n" + title + "\n";
        std::string text;
        for (int tries = 0; tries < 50 && text.rfind(copied, 0) != 0; ++tries) {
            std::this_thread::sleep_for(100ms);
            // Until the copy comes, the clipboard may hold what the batch put there, a file offered
            // with no text at all.
            try {
                text = clipboardText();
            } catch (const std::runtime_error&) {
                text.clear();
            }
        }
        return text;
    }

    // The keys and mouse buttons that Windows' desktop-wide key state has down now.
    static std::string heldOnTheWindowsDesktop() {
        const auto held = runForOutput({"wine", PAKTO_WINDOW_PROBE_EXE, "held"}, {}, kHangLimit);
        return held.value_or("(the probe failed)");
    }

    void TearDown() override {
        saveScreenshot(artefactPath(name_ + "-end.png"));
        // pakto.exe runs as a child of cmd, which ending `wine cmd` leaves behind; its windows name it.
        for (const char* title : {"Pakto主界面", kStandinTitle, kWin32StandinTitle})
            endProgramsWithWindowsTitled(title);
        tool_.reset();
        standin_.reset();
    }

    // Until the X server has no such window of that title any more (none for 0).
    static void waitUntilGone(const std::string& title, unsigned long window) {
        const auto limit = std::chrono::steady_clock::now() + kHangLimit;
        const auto there = [&title, window] {
            const std::vector<unsigned long> all = windowsTitled(title);
            return std::find(all.begin(), all.end(), window) != all.end();
        };
        while (window && there() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(20ms);
    }

    static void endProgramsWithWindowsTitled(const std::string& title) {
        for (const unsigned long window : windowsTitled(title)) {
            const auto pid = runForOutput({"xdotool", "getwindowpid", std::to_string(window)}, {}, kHangLimit);
            const long id = pid && !pid->empty() ? std::stol(*pid) : 0;
            if (id > 0) kill(static_cast<pid_t>(id), SIGKILL);  // never 0 or -1: those reach other processes
        }
        // Wine takes the windows of a killed program down a moment later; the next test's search
        // must not find them.
        const auto limit = std::chrono::steady_clock::now() + kHangLimit;
        while (!windowsTitled(title).empty() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(100ms);
    }

    static constexpr const char* kStandinTitle = "Pakto 演练用客户端";
    static constexpr const char* kWin32StandinTitle = "替身客户端";
    std::string name_;
    std::string transcript_;
    std::unique_ptr<ChildProcess> standin_;
    std::unique_ptr<ChildProcess> tool_;
    unsigned long window_ = 0;
    std::unique_ptr<ToolForm> form_;
};

TEST_F(WindowsAppTest, ZipShipsEverythingItsProgramsLoadAndNothingElse) {
    const fs::path folder = session().programFolder();
    for (const char* file : {"pakto.exe", "pakto-standin.exe", "pakto-guardian.exe", "platforms/qwindows.dll",
                             "LICENSE", "LICENSE.LGPLv3", "LICENSE.GPL3", "LICENSE.nlohmann-json", "使用说明.html",
                             "Qt来源说明.txt"})
        EXPECT_TRUE(fs::exists(folder / fs::u8path(file))) << file;

    std::set<std::string> shipped;  // the DLLs beside the programs, which Windows finds by name
    std::vector<fs::path> modules;  // everything that is loaded: programs, DLLs and plugins
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = lowerCase(entry.path().extension().string());
        if (extension != ".exe" && extension != ".dll") continue;
        modules.push_back(entry.path());
        if (extension == ".dll" && entry.path().parent_path() == folder)
            shipped.insert(lowerCase(entry.path().filename().string()));
    }
    std::set<std::string> system;
    for (const auto& entry : fs::directory_iterator(session().systemFolder()))
        system.insert(lowerCase(entry.path().filename().string()));

    std::set<std::string> used;
    for (const fs::path& module : modules) {
        for (const std::string& dll : importedDlls(module.string())) {
            used.insert(dll);
            EXPECT_TRUE(shipped.count(dll) || system.count(dll))
                << module.filename() << " loads " << dll << ", which neither the zip nor Windows has";
        }
    }
    for (const std::string& dll : shipped) EXPECT_TRUE(used.count(dll)) << dll << " is shipped but loaded by nothing";
}

// The guide is one page that opens with a double-click and needs nothing beside it: the five pictures
// of the set-up, the filled form, a batch, a stop and a notice and a file on their way are inside it,
// and the old plain-text notes are gone.
TEST_F(WindowsAppTest, TheGuideIsOnePageWithItsPicturesInside) {
    const fs::path folder = session().programFolder();
    EXPECT_FALSE(fs::exists(folder / fs::u8path("使用说明.txt")));
    std::ifstream file(folder / fs::u8path("使用说明.html"), std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::string> sources;
    for (std::size_t at = page.find("src=\""); at != std::string::npos; at = page.find("src=\"", at + 1))
        sources.push_back(page.substr(at + 5, 22));
    EXPECT_THAT(sources,
                ::testing::ElementsAre("data:image/png;base64,", "data:image/png;base64,", "data:image/png;base64,",
                                       "data:image/png;base64,", "data:image/png;base64,"));
    EXPECT_EQ(page.find("href=\""), std::string::npos) << "a link out of the page";
}

TEST_F(WindowsAppTest, ProgramsOpenNoConsoleAndNameThemselvesPakto) {
    for (const char* exe : {"pakto.exe", "pakto-standin.exe", "pakto-guardian.exe"}) {
        EXPECT_TRUE(isGuiProgram(program(exe))) << exe;
        std::ifstream file(program(exe), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The version resource's strings are UTF-16: "ProductName", then the name.
        const std::string productName("P\0r\0o\0d\0u\0c\0t\0N\0a\0m\0e\0", 22);
        const std::string pakto("P\0a\0k\0t\0o\0", 10);
        const auto at = bytes.find(productName);
        ASSERT_NE(at, std::string::npos) << exe << " has no version resource";
        EXPECT_NE(bytes.find(pakto, at), std::string::npos) << exe;
    }
}

TEST_F(WindowsAppTest, BatchFromTheUnzippedProgramReachesEachChatInOrderWithTheChoreographysWaits) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷", "你好\n明天见", kAllFourBoxes);

    EXPECT_THAT(tool_->readLine(kReplyLimit).value_or("(no line)"), ::testing::HasSubstr(R"(["张小明", "李雷"])"));
    EXPECT_THAT(tool_->readLine(kReplyLimit).value_or("(no line)"), ::testing::HasSubstr(R"(["你好", "明天见"])"));

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", {"小明 你好", "小明 明天见"}),
        repliesForContact("张小明", "李雷", {"李雷 你好", "李雷 明天见"}),
    });
    expectEveryReplyOnTime(expected, "-after-batch.png");

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0) << "closing the window ends pakto.exe normally";
}

// A notice of four lines, with the fifth box ticked, reaches each of three chats of the zip's stand-in
// as one message with its line breaks, the name once before it: the clipboard's CR LF are its input's
// line breaks.
TEST_F(WindowsAppTest, AFourLineNoticeReachesEachOfThreeChatsAsOneMessage) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷\n王芳", kNotice, kAllFiveBoxes);

    EXPECT_THAT(tool_->readLine(kReplyLimit).value_or("(no line)"),
                ::testing::HasSubstr(R"(["张小明", "李雷", "王芳"])"));
    EXPECT_THAT(
        tool_->readLine(kReplyLimit).value_or("(no line)"),
        ::testing::HasSubstr(R"(["各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。"])"));

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", {"小明 " + kNotice}),
        repliesForContact("张小明", "李雷", {"李雷 " + kNotice}),
        repliesForContact("李雷", "王芳", {"王芳 " + kNotice}),
    });
    expectEveryReplyOnTime(expected, "-notice.png");

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// The same notice, then a PNG and a PDF that a user keeps on the system drive, in C:\家长会 资料: the
// request names them by that path, and the Win32 stand-in records the path of the CF_HDROP it was
// pasted, which is that path as the tool wrote it, and the size it finds there.
class FileMessageUnderWineTest : public WindowsAppTest {
protected:
    void SetUp() override {
        WindowsAppTest::SetUp();
        fs::create_directories(folder_);
        writeSamplePng((folder_ / fs::u8path("海报.png")).u8string());
        writeSamplePdf((folder_ / fs::u8path("报名表.pdf")).u8string());
    }
    void TearDown() override {
        WindowsAppTest::TearDown();
        fs::remove_all(folder_);
    }

    void sendNoticeAndFiles() {
        ASSERT_NO_FATAL_FAILURE(startWin32Standin({}));
        ASSERT_NO_FATAL_FAILURE(startTool());
        form().send("张小明\n李雷\n王芳", kNotice + "\n\n[文件] " + kPoster + "\n\n[文件] " + kSignUp, kAllFiveBoxes);
    }

    // The name goes before the notice only: a file is sent as it is.
    static std::vector<Outgoing> messagesFor(const std::string& name) {
        return {name + " " + kNotice, Outgoing::file("[文件] 海报.png", kPoster, kSamplePngSize),
                Outgoing::file("[文件] 报名表.pdf", kSignUp, kSamplePdfSize)};
    }

    static constexpr const char* kPoster = "C:\\家长会 资料\\海报.png";
    static constexpr const char* kSignUp = "C:\\家长会 资料\\报名表.pdf";
    // C:\ of the prefix, as a Linux path: the folder above the system's own.
    const fs::path folder_ = fs::path(session().systemFolder()).parent_path().parent_path() / fs::u8path("家长会 资料");
};

TEST_F(FileMessageUnderWineTest, TheNoticeThenBothFilesReachEachOfThreeChatsAsOneMessageEachInOrder) {
    ASSERT_NO_FATAL_FAILURE(sendNoticeAndFiles());
    EXPECT_THAT(tool_->readLine(kReplyLimit).value_or("(no line)"),
                ::testing::HasSubstr(R"(["张小明", "李雷", "王芳"])"));
    EXPECT_THAT(
        tool_->readLine(kReplyLimit).value_or("(no line)"),
        ::testing::HasSubstr(R"(["各位家长好：\n本周六上午 9:00 开家长会，\n地点：三楼会议室。\n有事请找王老师。", )"
                             R"("[文件] C:\\家长会 资料\\海报.png", "[文件] C:\\家长会 资料\\报名表.pdf"])"));

    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "张小明", messagesFor("小明")),
        repliesForContact("张小明", "李雷", messagesFor("李雷")),
        repliesForContact("李雷", "王芳", messagesFor("王芳")),
    });
    expectEveryReplyOnTime(expected, "-after-batch.png");

    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// The form is deleted as 李雷's chat opens: the batch stops right before its paste, and the box names it.
TEST_F(FileMessageUnderWineTest, AFileRemovedDuringTheBatchStopsItBeforeThatFilesPaste) {
    ASSERT_NO_FATAL_FAILURE(sendNoticeAndFiles());
    waitForKind(transcript_, "open", kReplyLimit, "李雷");
    fs::remove(folder_ / fs::u8path("报名表.pdf"));

    const std::string box = copiedBoxText("发送中断");
    EXPECT_THAT(box,
                ::testing::HasSubstr("发送前再次检查时，要发送的文件“C:\\家长会 资料\\报名表.pdf”不存在。"
                                     "发送在粘贴这个文件之前停止了，这个文件没有发出，此后也没有再输入任何内容。"));
    EXPECT_THAT(box, ::testing::HasSubstr("“李雷”已发出 2/3 条消息，其后的联系人都没有发送。"));
    saveScreenshot(artefactPath(name_ + "-stopped.png"));
    std::this_thread::sleep_for(1000ms);
    std::vector<Outgoing> beforeTheForm = messagesFor("李雷");
    beforeTheForm.pop_back();
    EXPECT_THAT(
        describe(readTranscript(transcript_)),
        ::testing::ElementsAreArray(concatenated({repliesForContact(std::nullopt, "张小明", messagesFor("小明")),
                                                  repliesForContact("张小明", "李雷", beforeTheForm)})));
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

TEST_F(WindowsAppTest, IncompleteRequestIsRefusedWithAWarningAndNothingIsTyped) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明", "你好", {});  // no box ticked

    const unsigned long warning = waitForVisibleWindowTitled("警告");
    saveScreenshot(artefactPath(name_ + "-warning.png"));
    xdotool({"key", "--window", std::to_string(warning), "Return"});
    std::this_thread::sleep_for(1500ms);  // longer than the first step of a batch would take
    EXPECT_THAT(describe(readTranscript(transcript_)), ::testing::IsEmpty());
}

// Windows ghosts a window that leaves this probe unanswered for 5 s as 「未响应」 and offers to end its
// program on a click; a batch run on the window's own thread would leave every probe unanswered.
TEST_F(WindowsAppTest, TheWindowAnswersWindowsHungWindowProbeThroughoutABatch) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    ChildProcess probe({"wine", PAKTO_WINDOW_PROBE_EXE, "answers", "Pakto主界面"});
    ASSERT_THAT(probe.readLine(kStartLimit).value_or("(no line)"), ::testing::StartsWith("answered "));
    form().send("张小明\n李雷", "你好", kAllFourBoxes);

    // The probes from the first one that finds the count in the title until the last reply came.
    const std::size_t replies = concatenated({repliesForContact(std::nullopt, "张小明", {"小明 你好"}),
                                              repliesForContact("张小明", "李雷", {"李雷 你好"})})
                                    .size();
    const std::string batchTitle = "Pakto主界面 – ";
    std::vector<std::string> duringBatch;
    std::set<std::string> titles;
    const auto limit = std::chrono::steady_clock::now() + kReplyLimit;
    while (readTranscript(transcript_).size() < replies && std::chrono::steady_clock::now() < limit) {
        const std::string line = probe.readLine(1s).value_or("(no line)");
        if (duringBatch.empty() && line.find(batchTitle) == std::string::npos) continue;
        duringBatch.push_back(line);
        if (const auto at = line.find(batchTitle); at != std::string::npos) titles.insert(line.substr(at));
    }
    EXPECT_THAT(titles, ::testing::ElementsAre(batchTitle + "1/2", batchTitle + "2/2"));
    // The batch takes 5.8 s; a probe comes every 0.15 s plus its answer's time.
    EXPECT_GT(duringBatch.size(), 15u);
    EXPECT_THAT(duringBatch, ::testing::Each(::testing::StartsWith("answered "))) << "each within 0.2 s";
}

// The stand-in from the zip hides its main window once its first message went out and shows a second
// window of its own at (16, 16), as WeChat does with a chat in a window of its own. The click for 李雷
// brings it forward: the same process, another window. Not one key may reach it.
TEST_F(WindowsAppTest, ASecondWindowOfTheClientAtItsPointGetsNotOneKey) {
    const std::string second = artefactPath(name_ + "-second-window.jsonl");
    std::remove(second.c_str());
    ASSERT_NO_FATAL_FAILURE(startStandin({"--second-window", WineSession::windowsPath(second)}));
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷\n王五", "你好", kAllFourBoxes);

    EXPECT_THAT(copiedBoxText("发送中断"), ::testing::HasSubstr("点击 (16, 16) 后到前台的是另一个窗口"));
    saveScreenshot(artefactPath(name_ + "-stopped.png"));
    std::this_thread::sleep_for(1000ms);
    EXPECT_THAT(describe(readTranscript(transcript_)),
                ::testing::ElementsAreArray(repliesForContact(std::nullopt, "张小明", {"小明 你好"})));
    EXPECT_THAT(describe(readTranscript(second)), ::testing::ElementsAre("focus @-"));
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

// Right after 李雷's chat opened, the stand-in from the zip shows a dialog of its own, an owned window
// that takes the keyboard focus, as a real client's notice does. Not one of 李雷's keys may reach it,
// and the box names it. The first contact, before the dialog, is the control: both its messages go out.
TEST_F(WindowsAppTest, ADialogOfTheClientAfterAChatOpensGetsNotOneKey) {
    ASSERT_NO_FATAL_FAILURE(startStandin({"--dialog-after-open", "李雷"}));
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷\n王五", "你好\n明天见", kAllFourBoxes);

    const std::string box = copiedBoxText("发送中断");
    EXPECT_THAT(box, ::testing::HasSubstr("键盘焦点到了另一个窗口：Pakto 演练用客户端 – 提示（pakto-standin.exe）"));
    EXPECT_THAT(box, ::testing::HasSubstr("“李雷”已发出 0/2 条消息"));
    saveScreenshot(artefactPath(name_ + "-stopped.png"));
    std::this_thread::sleep_for(1000ms);
    EXPECT_THAT(describe(readTranscript(transcript_)),
                ::testing::ElementsAreArray(
                    concatenated({repliesForContact(std::nullopt, "张小明", {"小明 你好", "小明 明天见"}),
                                  repliesForContact("张小明", "李雷", {}),
                                  {"dialog @李雷 \"Pakto 演练用客户端 – 提示\""}})));
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

// Closing asks nothing: the batch stops at once, the 「发送中断」 box says who was served and who was
// cut short, offers no way on, and its default 「退出」 ends pakto.exe with 0.
TEST_F(WindowsAppTest, ClosingDuringABatchStopsItAtOnceThenTellsAndExitsWithZero) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷", "你好", kAllFourBoxes);
    waitForKind(transcript_, "open", kReplyLimit);
    closeWindow(window_);

    const std::string box = copiedBoxText("发送中断");
    EXPECT_THAT(box, ::testing::HasSubstr("“张小明”已发出 0/1 条消息"));
    EXPECT_THAT(box, ::testing::HasSubstr("退出"));
    EXPECT_THAT(box, ::testing::HasSubstr("返回窗口"));
    EXPECT_THAT(box, ::testing::Not(::testing::HasSubstr("继续发送")));
    EXPECT_TRUE(windowsTitled("正在发送").empty());
    xdotool({"key", "--window", std::to_string(waitForVisibleWindowTitled("发送中断")), "Return"});
    EXPECT_EQ(tool_->wait(kReplyLimit), 0) << "「退出」 ends pakto.exe normally";
    EXPECT_LE(readTranscript(transcript_).size(), 5u) << "at most the paste under way, nothing of 李雷's turn";
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

// pakto.exe ended by another program of the desktop while the Ctrl of its first paste is down: with
// TerminateProcess, which no handler of the tool's sees and its guardian answers; with an access
// violation and with abort on a thread of its own, with the guardian ended first, so that the tool's
// own handlers answer alone. Windows' key state is then read until nothing is held.
struct WindowsEnding {
    const char* how;
    bool alone;  // the guardian ended first
};

class WindowsCrashTest : public WindowsAppTest, public ::testing::WithParamInterface<WindowsEnding> {};

TEST_P(WindowsCrashTest, EndedBetweenTheCtrlAndTheVOfAPasteLeavesNothingHeld) {
    const WindowsEnding& end = GetParam();
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    std::vector<std::string> argv{"wine", PAKTO_WINDOW_PROBE_EXE, "end-at-paste", end.how};
    if (end.alone) argv.push_back("alone");
    ChildProcess probe(argv);
    ASSERT_EQ(probe.readLine(kStartLimit), "watching");
    form().send("张小明", "你好", kAllFourBoxes);
    ASSERT_EQ(probe.readLine(kReplyLimit), "ended");

    const auto limit = std::chrono::steady_clock::now() + kHangLimit;
    std::string held = heldOnTheWindowsDesktop();
    while (held != "held: none\n" && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(100ms);
        held = heldOnTheWindowsDesktop();
    }
    EXPECT_EQ(held, "held: none\n");
}

INSTANTIATE_TEST_SUITE_P(Endings, WindowsCrashTest,
                         ::testing::Values(WindowsEnding{"terminate", false}, WindowsEnding{"fault", true},
                                           WindowsEnding{"abort", true}),
                         [](const ::testing::TestParamInfo<WindowsEnding>& ending) {
                             return std::string(ending.param.how);
                         });

// Started again while its window is open, as a double-click that seemed to do nothing is repeated:
// the second pakto.exe hands over to the first and ends with 0, and one window stays.
TEST_F(WindowsAppTest, ASecondStartWhileIdleHandsOverAndLeavesOneWindow) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    xdotool({"windowfocus", "--sync", std::to_string(waitForVisibleWindowTitled(kStandinTitle))});

    EXPECT_EQ(ChildProcess({"wine", program("pakto.exe")}).wait(kStartLimit), 0);
    const auto shown = runForOutput({"xdotool", "search", "--onlyvisible", "--name", "^Pakto主界面$"}, {}, kHangLimit);
    EXPECT_EQ(shown.value_or(""), std::to_string(window_) + "\n") << "one window, the first one's";
    saveScreenshot(artefactPath(name_ + "-after.png"));
}

// The session's question, as Windows sends it at log-off: during a batch the batch stops inside it and
// the answer is no, so that the shutdown screen shows what was cut short and the user can cancel and
// read the box; WM_ENDSESSION with TRUE then ends the process, its report on standard error.
TEST_F(WindowsAppTest, TheSessionsQuestionDuringABatchIsAnsweredNoAndItsEndEndsTheProcess) {
    const std::string errors = artefactPath(name_ + "-stderr.txt");
    ASSERT_NO_FATAL_FAILURE(startWin32Standin({}));
    ASSERT_NO_FATAL_FAILURE(startTool(errors));
    form().send("甲一\n乙二\n丙三", "一", kSettingsBoxes);
    const std::vector<std::string> firstContact = repliesForContact(std::nullopt, "甲一", {"一"});
    waitForReplyCount(transcript_, firstContact.size(), kReplyLimit);

    EXPECT_EQ(runForOutput({"wine", PAKTO_WINDOW_PROBE_EXE, "query-end", "Pakto主界面"}, {}, kHangLimit),
              "answer FALSE\n");
    waitForVisibleWindowTitled("发送中断", kStartLimit);
    EXPECT_EQ(runForOutput({"wine", PAKTO_WINDOW_PROBE_EXE, "end", "Pakto主界面"}, {}, kHangLimit), "");
    EXPECT_EQ(tool_->wait(kStartLimit), 0);
    EXPECT_THAT(sendsOf(describe(readTranscript(transcript_))), ::testing::ElementsAreArray(sendsOf(firstContact)))
        << "nobody after 甲一";
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
    std::ifstream said(errors);
    const std::string report((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_THAT(report, ::testing::HasSubstr("Pakto：收到 WM_QUERYENDSESSION，发送已停止，本工具按下的键都已松开。"));
    EXPECT_THAT(report, ::testing::HasSubstr("Pakto：收到 WM_ENDSESSION，没有正在进行的发送，已退出。"));
}

// With no batch the session's question is answered yes and the window stays: another program may yet
// call the end off, and the lists the user typed are still there then. A second start finds the same
// window and hands over to it.
TEST_F(WindowsAppTest, TheSessionsQuestionWithNoBatchIsAnsweredYesAndTheWindowStays) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    EXPECT_EQ(runForOutput({"wine", PAKTO_WINDOW_PROBE_EXE, "query-end", "Pakto主界面"}, {}, kHangLimit),
              "answer TRUE\n");
    EXPECT_EQ(ChildProcess({"wine", program("pakto.exe")}).wait(kStartLimit), 0);
    const auto shown = runForOutput({"xdotool", "search", "--onlyvisible", "--name", "^Pakto主界面$"}, {}, kHangLimit);
    EXPECT_EQ(shown.value_or(""), std::to_string(window_) + "\n") << "the first window, still open";
}

// pakto.exe started from a console with no standard error of its own attaches to that console, and so
// gets its Ctrl+C and Ctrl+Break, which Windows sends to every process on it. They end pakto.exe while
// the shell that started it still waits for it, and not once a later command's program is on the
// console, as after cmd came back to its prompt: the window stays. Sent by the console shell built
// beside the zip. Wine delivers no Ctrl+Break that GenerateConsoleCtrlEvent sends to a whole console,
// so only Ctrl+C is tested here; Ctrl+Break takes the same path in the tool.
struct ConsoleKey {
    const char* shell;  // waits, later
    const char* key;    // c, break
    bool ends;
};

void PrintTo(const ConsoleKey& key, std::ostream* out) { *out << key.shell << " " << key.key; }

class ConsoleKeyTest : public WindowsAppTest, public ::testing::WithParamInterface<ConsoleKey> {};

TEST_P(ConsoleKeyTest, EndsPaktoOnlyWhileTheShellThatStartedItWaits) {
    const ConsoleKey& key = GetParam();
    ChildProcess shell({"wine", PAKTO_CONSOLE_SHELL_EXE, key.shell, key.key,
                        WineSession::windowsPath(program("pakto.exe"))});
    ASSERT_EQ(wordOf(shell.readLine(2 * kStartLimit)), "sending");
    // STATUS_CONTROL_C_EXIT, as a console program that Ctrl+C ended
    EXPECT_EQ(wordOf(shell.readLine(kStartLimit)), key.ends ? "ended 0xc000013a" : "runs");
    EXPECT_EQ(windowsTitled("Pakto主界面").empty(), key.ends);
}

INSTANTIATE_TEST_SUITE_P(Keys, ConsoleKeyTest,
                         ::testing::Values(ConsoleKey{"waits", "c", true}, ConsoleKey{"later", "c", false}),
                         [](const ::testing::TestParamInfo<ConsoleKey>& row) {
                             return std::string(row.param.shell == std::string("waits") ? "ShellWaits" : "LaterCommand") +
                                    (row.param.key == std::string("c") ? "CtrlC" : "CtrlBreak");
                         });

// Closing the console that started pakto.exe always ends it, with a later command's program on the
// console too: the console's window closed, as a user closes it.
TEST_F(WindowsAppTest, ClosingTheConsoleThatStartedPaktoEndsItEvenWithALaterCommandOnIt) {
    ChildProcess shell({"wine", PAKTO_CONSOLE_SHELL_EXE, "later", "close", WineSession::windowsPath(program("pakto.exe"))});
    ASSERT_EQ(wordOf(shell.readLine(2 * kStartLimit)), "sending");
    const auto limit = std::chrono::steady_clock::now() + 15s;
    while (!windowsTitled("Pakto主界面").empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(windowsTitled("Pakto主界面").empty()) << "pakto.exe runs on after its console closed";
}

// The claim raced under Wine, through the probe built beside the zip: the channel's own code with no
// window, finding Qt's DLLs in the zip's folder. Starts released at one moment leave one that claimed
// the desktop and every other handed over to it, from a clean start and after one was killed.
struct WineRace {
    std::size_t starts;
    bool afterAKill;
};

void PrintTo(const WineRace& race, std::ostream* out) {
    *out << race.starts << " starts" << (race.afterAKill ? " after a SIGKILL" : "");
}

class OnePerDesktopUnderWineTest : public WindowsAppTest, public ::testing::WithParamInterface<WineRace> {
public:
    static std::unique_ptr<ChildProcess> probe(const std::vector<std::string>& options) {
        std::vector<std::string> argv{"wine", PAKTO_ONE_PER_DESKTOP_PROBE_EXE};
        argv.insert(argv.end(), options.begin(), options.end());
        return std::make_unique<ChildProcess>(
            argv,
            std::map<std::string, std::string>{{"WINEPATH", WineSession::windowsPath(session().programFolder())}});
    }
};

constexpr int kWineRounds = 50;
// Enough for ten Wine programs to be waiting at the moment of release.
constexpr auto kWineStartUp = 1500ms;

TEST_P(OnePerDesktopUnderWineTest, StartsAtOneMomentLeaveOneFirstAndEveryOtherHandsOverToIt) {
    const WineRace race = GetParam();
    for (int round = 0; round < kWineRounds; ++round) {
        if (race.afterAKill) {
            auto killed = probe({});
            ASSERT_EQ(wordOf(killed->readLine(kStartLimit)), "first");
            killed->sendSignal(SIGKILL);
            killed->wait(kHangLimit);
        }
        Race released =
            releaseTogether(probe, race.starts, kWineStartUp, kStartLimit, {"--stay", std::to_string(race.starts - 1)});
        EXPECT_EQ(counted(released, "first"), 1u) << "round " << round << ": " << listed(released);
        EXPECT_EQ(counted(released, "handed-over"), race.starts - 1) << "round " << round << ": " << listed(released);
        EXPECT_EQ(requestsTakenByTheFirst(released, kStartLimit), race.starts - 1) << "round " << round;
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, OnePerDesktopUnderWineTest,
                         ::testing::Values(WineRace{2, false}, WineRace{5, false}, WineRace{10, false},
                                           WineRace{2, true}, WineRace{5, true}, WineRace{10, true}),
                         [](const auto& row) {
                             return std::to_string(row.param.starts) +
                                    (row.param.afterAKill ? "AfterASigkill" : "FromACleanStart");
                         });

TEST_F(WindowsAppTest, StartsBesideAHungOwnerFindNoAnswerUnderWine) {
    auto first = OnePerDesktopUnderWineTest::probe({});
    ASSERT_EQ(wordOf(first->readLine(kStartLimit)), "first");
    first->sendSignal(SIGSTOP);
    Race race = releaseTogether(OnePerDesktopUnderWineTest::probe, 5, kWineStartUp, kStartLimit, {"--limit", "1000"});
    EXPECT_EQ(counted(race, "no-answer"), 5u) << listed(race);
    first->sendSignal(SIGCONT);
    first->sendSignal(SIGKILL);
}

// The peer built beside the zip, finding Qt's DLLs in the zip's folder as the probe does.
std::unique_ptr<ChildProcess> channelPeer(const std::string& mode) {
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"wine", PAKTO_ONE_PER_DESKTOP_PEER_EXE, mode},
        std::map<std::string, std::string>{
            {"WINEPATH", WineSession::windowsPath(WinePrefixEnvironment::session().programFolder())}});
}

// Another program of the same user holds the claim and the pipe's only instance and says nothing: every
// start finds the pipe busy, waits for it until its deadline, and then counts it as a Pakto that does
// not answer, never as nobody.
TEST_F(WindowsAppTest, StartsBesideABusyPipeRetryToTheirDeadlineAndFindNoAnswerUnderWine) {
    const auto peer = channelPeer("busy-owner");
    ASSERT_EQ(wordOf(peer->readLine(kStartLimit)), "busy");
    const auto before = std::chrono::steady_clock::now();
    Race race = releaseTogether(OnePerDesktopUnderWineTest::probe, 3, kWineStartUp, kStartLimit, {"--limit", "1500"});
    EXPECT_EQ(counted(race, "no-answer"), 3u) << listed(race);
    // Less a little: Wine's sleep until the moment of release may end a moment early.
    EXPECT_GE(std::chrono::steady_clock::now() - before, kWineStartUp + 1400ms) << "a start gave up before its deadline";
}

// The same with the real tool: the 「警告」 box that a running Pakto does not answer, and no main window.
TEST_F(WindowsAppTest, AStartBesideABusyPipeShowsTheWarningAndOpensNoSecondWindow) {
    const auto peer = channelPeer("busy-owner");
    ASSERT_EQ(wordOf(peer->readLine(kStartLimit)), "busy");
    ChildProcess start({"wine", program("pakto.exe")});
    EXPECT_THAT(copiedBoxText("警告"), ::testing::HasSubstr("但它没有回应"));
    EXPECT_TRUE(windowsTitled("Pakto主界面").empty()) << "a main window beside a Pakto that holds the desktop";
    xdotool({"key", "--window", std::to_string(waitForVisibleWindowTitled("警告")), "Return"});
    EXPECT_EQ(start.wait(kStartLimit), 1);
    EXPECT_TRUE(windowsTitled("Pakto主界面").empty());
}

// Five programs of the same user keep connecting to the running Pakto's pipe and say nothing: each
// holds an instance, and starts released together are each answered all the same.
TEST_F(WindowsAppTest, SilentClientsOfTheSameUserKeepNoStartFromItsAnswerUnderWine) {
    auto first = OnePerDesktopUnderWineTest::probe({"--stay", "5"});
    ASSERT_EQ(wordOf(first->readLine(kStartLimit)), "first");
    std::vector<std::unique_ptr<ChildProcess>> silent;
    for (int i = 0; i < 5; ++i) {
        silent.push_back(channelPeer("silent-client"));
        ASSERT_EQ(wordOf(silent.back()->readLine(kStartLimit)), "connected");
    }
    Race race = releaseTogether(OnePerDesktopUnderWineTest::probe, 5, kWineStartUp, kStartLimit);
    EXPECT_EQ(counted(race, "handed-over"), 5u) << listed(race);
    const std::string asked = first->readAll(kStartLimit).value_or("");
    std::size_t count = 0;
    for (auto at = asked.find("asked"); at != std::string::npos; at = asked.find("asked", at + 1)) ++count;
    EXPECT_EQ(count, 5u) << "the first took every start's request";
}

// Wine's end of the session sends WM_QUERYENDSESSION to every window, as Windows does at log-off: the
// batch stops before its next key, nothing is left held down, and the console is told who was served.
// The Win32 stand-in stays through the session's end, as a program whose user has not answered yet.
TEST_F(WindowsAppTest, TheSessionsEndStopsTheBatchWithNothingHeldAndTellsTheConsole) {
    const std::string errors = artefactPath(name_ + "-stderr.txt");
    ASSERT_NO_FATAL_FAILURE(startWin32Standin({}));
    ASSERT_NO_FATAL_FAILURE(startTool(errors));
    form().send("甲一\n乙二\n丙三", "一", kSettingsBoxes);
    const std::vector<std::string> firstContact = repliesForContact(std::nullopt, "甲一", {"一"});
    waitForReplyCount(transcript_, firstContact.size(), kReplyLimit);
    runForOutput({"wine", "wineboot", "--end-session"}, {}, kHangLimit);

    std::this_thread::sleep_for(1500ms);
    EXPECT_THAT(sendsOf(describe(readTranscript(transcript_))), ::testing::ElementsAreArray(sendsOf(firstContact)))
        << "nobody after 甲一";
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
    std::ifstream said(errors);
    const std::string report((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_THAT(report, ::testing::HasSubstr("Pakto：收到 WM_QUERYENDSESSION，发送已停止，本工具按下的键都已松开。"));
    EXPECT_THAT(report, ::testing::HasSubstr("本次已发送完毕的联系人（1 个）："));
    EXPECT_THAT(report, ::testing::HasSubstr("“甲一”"));
}

struct StopCase {
    const char* name;
    std::vector<std::string> byUser;  // xdotool's arguments
    const char* cause;                // what the box says of it
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.name; }

class StopDuringABatchTest : public WindowsAppTest, public ::testing::WithParamInterface<StopCase> {};

// After 张小明 got his message, the user stops the batch: the box says how, 李雷's turn never starts,
// and nothing is left held down.
TEST_P(StopDuringABatchTest, TheBoxNamesTheStopAndNothingReachesTheClientAfterIt) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("张小明\n李雷", "你好", kAllFourBoxes);
    const std::vector<std::string> firstContact = repliesForContact(std::nullopt, "张小明", {"小明 你好"});
    waitForReplyCount(transcript_, firstContact.size(), kReplyLimit);
    xdotool(GetParam().byUser);

    EXPECT_THAT(copiedBoxText("发送中断"), ::testing::HasSubstr(GetParam().cause));
    saveScreenshot(artefactPath(name_ + "-stopped.png"));
    std::this_thread::sleep_for(1000ms);
    EXPECT_THAT(describe(readTranscript(transcript_)), ::testing::ElementsAreArray(firstContact));
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

// Esc is a quick tap anywhere on the desktop, here on the client, which holds the keyboard focus.
INSTANTIATE_TEST_SUITE_P(
    Stops, StopDuringABatchTest,
    ::testing::Values(StopCase{"PointerInACorner", {"mousemove", "0", "0"}, "鼠标被移到了屏幕角落"},
                      StopCase{"EscTapped", {"key", "Escape"}, "您按下了 Esc 键"}),
    [](const ::testing::TestParamInfo<StopCase>& instance) { return instance.param.name; });

// A user's row of batches: Send, a tap of Esc at some moment after it, Enter on the box, and Send again
// at once. Wine hides the box and then waits 2 s for a window manager to say it is gone, and this X
// server has none, so the window's thread comes to that Send up to 2 s late, after a tap that
// followed it closely: the tap counts all the same, by its time and Send's. The first four moments
// are those of the batches that ran on with no box when the window's thread came late; the rest are
// drawn between 0.3 s and 6 s, with the seed in the failure. Three contacts take 8.7 s: every tap
// comes inside the batch, however late it started.
TEST_F(WindowsAppTest, EveryBatchOfARowStopsAtItsEscWhereverItFallsAfterSend) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    std::vector<int> tapsAfterMs{3000, 700, 500, 900};
    const unsigned seed = std::random_device{}();
    std::mt19937 draw(seed);
    std::uniform_int_distribution<int> moment(300, 6000);
    for (int i = 0; i < 10; ++i) tapsAfterMs.push_back(moment(draw));
    SCOPED_TRACE("moments drawn from seed " + std::to_string(seed));

    form().focusWindow();
    form().pasteInto(FormWidget::ContactEditor, "张小明\n李雷\n王五");
    form().pasteInto(FormWidget::MessageEditor, "你好");
    for (FormWidget box : kAllFourBoxes) form().press(box);
    // What the stand-in may still record of a key that went out before the tap: its own answer's time
    // under Wine, and xdotool's start.
    constexpr auto kAnswerSlack = 200ms;
    // The last batch's box, which stays on the X server for as long as Wine waits.
    unsigned long lastBox = 0;
    for (const int afterMs : tapsAfterMs) {
        const std::string batch = "Esc " + std::to_string(afterMs) + " ms after Send";
        form().focusWindow();
        const auto pressed = std::chrono::steady_clock::now();
        form().press(FormWidget::SendButton);
        std::this_thread::sleep_until(pressed + std::chrono::milliseconds(afterMs));
        const auto tappedAt = std::chrono::system_clock::now();
        xdotool({"keydown", "Escape", "sleep", "0.02", "keyup", "Escape"});
        waitUntilGone("发送中断", lastBox);
        try {
            lastBox = waitForVisibleWindowTitled("发送中断", 20s);
        } catch (const std::exception&) {
            ADD_FAILURE() << batch << ": the batch ran on with no box";
            lastBox = 0;
            continue;
        }
        EXPECT_THAT(copiedBoxText("发送中断"), ::testing::HasSubstr("您按下了 Esc 键")) << batch;
        const auto lastAllowed =
            std::chrono::duration_cast<std::chrono::milliseconds>((tappedAt + kAnswerSlack).time_since_epoch()).count();
        for (const standin::TranscriptEntry& entry : standin::readTranscriptFile(transcript_))
            EXPECT_LE(entry.wallMillis, lastAllowed) << batch << ": the stand-in got something after the Esc";
        xdotool({"windowfocus", "--sync", std::to_string(lastBox), "key", "Return"});
    }
    // The last Enter's release reaches Windows' key state once the window's thread goes on.
    waitUntilGone("发送中断", lastBox);
    EXPECT_EQ(heldOnTheWindowsDesktop(), "held: none\n");
}

// Busy 1.5 s each time it opens a chat, the client reads each first paste of a chat late; pakto.exe
// sees the read through delayed rendering and holds the next text back until then.
TEST_F(WindowsAppTest, AClientBusyOnEveryOpenReceivesEveryMessageRight) {
    ASSERT_NO_FATAL_FAILURE(startWin32Standin({"--slow-open", "1500"}));
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("甲一\n乙二", "一\n二\n三", kSettingsBoxes);
    const std::vector<std::string> expected = concatenated({
        repliesForContact(std::nullopt, "甲一", {"一", "二", "三"}),
        repliesForContact("甲一", "乙二", {"一", "二", "三"}),
    });
    waitForReplyCount(transcript_, expected.size(), kReplyLimit);
    std::this_thread::sleep_for(1s);
    EXPECT_THAT(describe(readTranscript(transcript_)), ::testing::ElementsAreArray(expected));
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

// A client busy 2.5 s after each send, handling no input meanwhile, whose search shows its hit 0.15 s
// after its text changed; and the same client without the busy time, as the control. pakto.exe sees
// each read through delayed rendering and holds the Enter or Ctrl+Enter after it until then, so the hit
// has shown when the client handles the Enter, and every message reaches its own chat.
class SearchDelayClientTest : public WindowsAppTest {
protected:
    void expectEveryMessageInItsOwnChat(const std::string& busyAfterSendMs) {
        ASSERT_NO_FATAL_FAILURE(startWin32Standin({"--busy-after-send", busyAfterSendMs, "--search-delay", "150"}));
        ASSERT_NO_FATAL_FAILURE(startTool());
        form().send("甲一\n乙二\n丙三", "一\n二", kSettingsBoxes);
        const std::vector<std::string> expected = concatenated({
            repliesForContact(std::nullopt, "甲一", {"一", "二"}),
            repliesForContact("甲一", "乙二", {"一", "二"}),
            repliesForContact("乙二", "丙三", {"一", "二"}),
        });
        waitForReplyCount(transcript_, expected.size(), kReplyLimit);
        std::this_thread::sleep_for(1s);
        const std::vector<std::string> got = describe(readTranscript(transcript_));
        EXPECT_THAT(sendsOf(got),
                    ::testing::ElementsAre("send @甲一 \"一\"", "send @甲一 \"二\"", "send @乙二 \"一\"",
                                           "send @乙二 \"二\"", "send @丙三 \"一\"", "send @丙三 \"二\""));
        EXPECT_THAT(got, ::testing::ElementsAreArray(expected));
        closeWindow(window_);
        EXPECT_EQ(tool_->wait(kReplyLimit), 0);
    }
};

TEST_F(SearchDelayClientTest, AClientBusyAfterEachSendGetsEveryMessageInItsOwnChat) {
    expectEveryMessageInItsOwnChat("2500");
}

TEST_F(SearchDelayClientTest, APromptClientGetsEveryMessageInItsOwnChat) { expectEveryMessageInItsOwnChat("0"); }

// The user's own unsent words in 乙二's chat, kept as its draft: the message replaces them.
TEST_F(WindowsAppTest, ADraftInTheClientIsReplacedNotSent) {
    ASSERT_NO_FATAL_FAILURE(startWin32Standin({}));
    leaveDraftInClient("乙二", "给乙二的私人草稿", "丙三");
    const std::size_t byHand = kRepliesToLeaveADraft;
    ASSERT_EQ(waitForReplyCount(transcript_, byHand, kReplyLimit).size(), byHand);
    // Started after the draft, pakto.exe's window comes up with the keyboard focus, as a user's does.
    ASSERT_NO_FATAL_FAILURE(startTool());

    form().send("甲一\n乙二", "一", kSettingsBoxes);
    waitForReplyCount(transcript_, byHand + 12, kReplyLimit);
    std::this_thread::sleep_for(1s);
    EXPECT_THAT(sendsOf(describe(readTranscript(transcript_))),
                ::testing::ElementsAre("send @甲一 \"一\"", "send @乙二 \"一\""));
    closeWindow(window_);
    EXPECT_EQ(tool_->wait(kReplyLimit), 0);
}

}  // namespace
}  // namespace pakto::test

namespace pakto::test {
namespace {

// Qt's own words come from the Chinese catalogue built into pakto.exe: the box's button, copied out
// with Ctrl+C as a Windows user copies a box, reads 确定. The contact editor's context menu is
// left open for a screenshot.
TEST_F(WindowsAppTest, QtsOwnWordsAreChinese) {
    ASSERT_NO_FATAL_FAILURE(startTool());
    form().send("", "你好", kAllFourBoxes);
    const std::string copied = copiedBoxText("警告");
    EXPECT_THAT(copied, ::testing::HasSubstr("\n联系人为空\n"));
    EXPECT_THAT(copied, ::testing::HasSubstr("\n确定"));
    EXPECT_THAT(copied, ::testing::Not(::testing::HasSubstr("OK")));
    const unsigned long box = waitForVisibleWindowTitled("警告");
    xdotool({"windowfocus", "--sync", std::to_string(box), "key", "Return"});
    const auto limit = std::chrono::steady_clock::now() + kHangLimit;
    while (!windowsTitled("警告").empty() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(100ms);

    form().focusWindow();
    form().focus(FormWidget::ContactEditor);
    xdotool({"key", "Menu"});
    std::this_thread::sleep_for(1500ms);
    saveScreenshot(artefactPath(name_ + "-context-menu.png"));
    xdotool({"key", "Escape"});
}

// At 150 % and 200 % (the suite's scaled runs) the window keeps its layout in device-independent
// pixels: 516 x 742 of them, and the click still lands at the physical pixel (16, 16).
TEST_F(WindowsAppTest, TheWindowScalesWithTheScreenAndTheClickStillLandsOnTheClient) {
    ASSERT_NO_FATAL_FAILURE(startStandin());
    ASSERT_NO_FATAL_FAILURE(startTool());
    const double scale = session().dpi() / 96.0;
    const WindowGeometry window = windowGeometry(window_);
    EXPECT_GE(window.width, static_cast<int>(516 * scale)) << "at " << session().dpi() << " dpi";
    EXPECT_GE(window.height, static_cast<int>(742 * scale)) << "at " << session().dpi() << " dpi";
    // Beyond the client area only the frame, itself scaled.
    EXPECT_LE(window.width, static_cast<int>(516 * scale) + static_cast<int>(40 * scale));
    EXPECT_LE(window.height, static_cast<int>(742 * scale) + static_cast<int>(80 * scale));
    saveScreenshot(artefactPath(name_ + "-" + std::to_string(session().dpi()) + "dpi-form.png"));

    form().send("张小明", "你好", kAllFourBoxes);
    const std::vector<std::string> expected = repliesForContact(std::nullopt, "张小明", {"小明 你好"});
    waitForReplyCount(transcript_, expected.size(), kReplyLimit);
    EXPECT_THAT(describe(readTranscript(transcript_)), ::testing::ElementsAreArray(expected));
    saveScreenshot(artefactPath(name_ + "-" + std::to_string(session().dpi()) + "dpi-after-batch.png"));
}

}  // namespace
}  // namespace pakto::test
