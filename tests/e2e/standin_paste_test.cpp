// The stand-in takes what a person pastes as the real client does: a file copied as the file manager
// copies one (here by the X11 backend, as the tool puts it there) sits in the input as its mark and goes
// out as a message of its own, and a text of several lines keeps its line breaks into the chat.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "transcript_reader.h"
#include "x11_desktop.h"
#include "x_tools.h"

namespace pakto::test {
namespace {

using ::testing::ElementsAreArray;

class StandinPasteTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        std::filesystem::create_directories(std::filesystem::u8path(folder_));
        std::ofstream(std::filesystem::u8path(poster), std::ios::binary) << "png";
    }
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::u8path(folder_));
        E2eTest::TearDown();
    }

    // Ctrl+V, and the transcript once its reply is in.
    std::vector<std::string> pasteAndSee(std::size_t replies) {
        xdotool({"key", "ctrl+v"});
        return describe(waitForReplyCount(transcriptPath(), replies, kReplyLimit));
    }

    const std::string folder_ = testArtefact("活动 资料");
    const std::string poster = folder_ + "/海报.png";
};

TEST_F(StandinPasteTest, TakesAPastedFileAndATextOfSeveralLinesAsTheRealClientDoes) {
    X11Desktop desktop;
    xdotool({"mousemove", "16", "16", "click", "1"});
    xdotool({"key", "ctrl+f"});
    desktop.setClipboardText("甲");
    pasteAndSee(3);
    xdotool({"key", "Return"});
    waitForReplyCount(transcriptPath(), 4, kReplyLimit);

    desktop.setClipboardFile(poster);
    const std::string file = " <" + poster + " 3>";
    EXPECT_EQ(pasteAndSee(5).back(), "paste @甲 message \"[文件] 海报.png\"" + file);
    saveScreenshot(testArtefact("file-in-input.png"));
    xdotool({"key", "ctrl+Return"});
    waitForReplyCount(transcriptPath(), 6, kReplyLimit);

    desktop.setClipboardText("通知\n周六 9 点\n\n王老师");
    pasteAndSee(7);
    xdotool({"key", "ctrl+Return"});
    const std::vector<std::string> got = describe(waitForReplyCount(transcriptPath(), 8, kReplyLimit));
    saveScreenshot(testArtefact("sent.png"));
    EXPECT_THAT(got, ElementsAreArray(std::vector<std::string>{
                         "focus @-", "search-focus @-", "paste @- search \"甲\"", "open @甲 \"甲\"",
                         "paste @甲 message \"[文件] 海报.png\"" + file, "send @甲 \"[文件] 海报.png\"" + file,
                         "paste @甲 message \"通知\n周六 9 点\n\n王老师\"", "send @甲 \"通知\n周六 9 点\n\n王老师\""}));
}

}  // namespace
}  // namespace pakto::test
