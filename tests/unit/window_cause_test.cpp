// The boxes that name why Windows took none of the tool's input: a client run with more rights, a
// locked or secure screen, and any other refusal. Each has its own words, and none borrows another's.

#include <gtest/gtest.h>

#include <functional>

#include "automation_error.h"
#include "window_fixture.h"

namespace pakto {
namespace {

const char* const kElevated = "以更高权限（管理员身份）运行的程序";
const char* const kLocked = "屏幕已锁定，或正显示用户帐户控制（UAC）提示或 Ctrl+Alt+Del 画面";
const char* const kRefused = "Windows 没有接受本工具模拟的点击或按键";

struct CauseCase {
    const char* name;
    std::function<void(RecordingDesktop&)> arrange;
    const char* says;
    std::vector<const char*> saysNot;
    int served;
};

// The first Ctrl after B's click is B's Ctrl+F: counted from the clicks, so that the case does not
// depend on how many chords a contact's turn holds.
void throwAtSecondContactsCtrl(RecordingDesktop& d, AutomationError error) {
    d.beforeEvent = [error, clicks = 0](const std::string& what) mutable {
        if (what == "button down")
            ++clicks;
        else if (what == "down Ctrl" && clicks == 2)
            throw error;
    };
}

TEST_F(Window, EachReasonWindowsTookNoInputHasABoxOfItsOwn) {
    const CauseCase cases[] = {
        {"WeChat run as administrator",
         [](RecordingDesktop& d) {
             d.placePrivilegedWindow({0, 0, 960, 1080});
         },
         kElevated,
         {kLocked, kRefused},
         0},
        {"the screen locked during B's turn",
         [](RecordingDesktop& d) { throwAtSecondContactsCtrl(d, AutomationError(SecureDesktop{}, "input desktop")); },
         kLocked,
         {kElevated, kRefused},
         1},
        {"SendInput refused for another reason",
         [](RecordingDesktop& d) {
             throwAtSecondContactsCtrl(d, AutomationError::inputRefused(5, "SendInput took fewer events"));
         },
         kRefused,
         {kElevated, kLocked},
         1},
    };
    for (const auto& c : cases) {
        fill("A\nB", "m");
        c.arrange(desktop);
        ModalBoxCatcher catcher;
        clickSend();
        ASSERT_EQ(catcher.count(), 1) << c.name;
        const QString text = catcher.seen().text;
        EXPECT_TRUE(text.contains(u(c.says))) << c.name << ": " << text.toStdString();
        for (const char* other : c.saysNot)
            EXPECT_FALSE(text.contains(u(other))) << c.name << ": " << text.toStdString();
        EXPECT_EQ(text.contains(u("“B”已发出 0/1 条消息")), c.served == 1) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
        desktop.beforeEvent = nullptr;
        desktop.placePrivilegedWindow({0, 0, 0, 0});
    }
}

TEST_F(Window, AScreenLockedAtTheStartGetsTheLockedScreensBox) {
    // As the Windows desktop refuses when the input desktop cannot be opened.
    desktop.failReadiness(AutomationError(SecureDesktop{}, "input desktop"));
    fill("A", "m");
    ModalBoxCatcher catcher;
    clickSend();
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.seen().text.contains(u(kLocked))) << catcher.seen().text.toStdString();
    EXPECT_TRUE(desktop.events().empty());
}

TEST_F(Window, AClientWithMoreRightsIsRefusedBeforeAnyEvent) {
    desktop.placePrivilegedWindow({0, 0, 960, 1080});
    fill("A", "m");
    ModalBoxCatcher catcher;
    clickSend();
    ASSERT_EQ(catcher.count(), 1);
    EXPECT_TRUE(catcher.seen().text.contains(u("请让微信和本工具以相同权限运行")));
    EXPECT_TRUE(catcher.seen().text.contains(u("本次没有联系人发送完毕")));
    EXPECT_TRUE(desktop.events().empty()) << "not even the glide toward (16, 16)";
}

}  // namespace
}  // namespace pakto
