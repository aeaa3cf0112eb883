// Every reason a backend gives for what it could not do reads as one sentence, with the facts it
// carries put in their place: the display, the key, the request X refused, the point, Windows' code.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "automation_error.h"
#include "failure_message.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

const char* const kPlatform = "无法在桌面上模拟操作：";

PlatformFailure failure(PlatformReason reason, unsigned long systemError = 0) {
    PlatformFailure f;
    f.reason = reason;
    f.systemError = systemError;
    return f;
}

PlatformFailure named(PlatformReason reason, std::string name) {
    PlatformFailure f = failure(reason);
    f.name = std::move(name);
    return f;
}

PlatformFailure refused(X11Action action) {
    PlatformFailure f = failure(PlatformReason::RequestRefused);
    f.refusal = {action, "BadValue (integer parameter out of range for operation)", 132, 0x4a0001f};
    return f;
}

PlatformFailure pointerNotAt(Point point, unsigned long systemError) {
    PlatformFailure f = failure(PlatformReason::PointerNotPlaced, systemError);
    f.point = point;
    return f;
}

struct Sentence {
    const char* name;
    PlatformFailure failure;
    const char* says;  // after kPlatform
};

void PrintTo(const Sentence& c, std::ostream* out) { *out << c.name; }

class PlatformSentence : public ::testing::TestWithParam<Sentence> {};

TEST_P(PlatformSentence, IsTheSameForAFailureMidBatchAndOneBeforeIt) {
    const Sentence& c = GetParam();
    const AutomationError error = AutomationError::platform(c.failure, "for developers only");
    const QString expected = u(kPlatform) + u(c.says);
    EXPECT_EQ(failureCause(error), expected);
    EXPECT_EQ(failureCause(error.asKind(FailureKind::NotReady)), expected);
}

const char* const kRefusedTail =
    "失败：X 服务器拒绝了请求（BadValue (integer parameter out of range for operation)，"
    "请求号 132，资源 0x4a0001f）。";

std::string refusedSays(const char* action) { return std::string(action) + kRefusedTail; }

INSTANTIATE_TEST_SUITE_P(
    X11, PlatformSentence,
    ::testing::Values(
        Sentence{"Wayland", failure(PlatformReason::WaylandSession),
                 "当前是 Wayland 会话：在 Wayland 下模拟的键盘和鼠标输入只能送达 X 程序，无法操作聊天客户端。"
                 "请在登录时选择 X11（Xorg）会话后再试。"},
        Sentence{"NoDisplay", failure(PlatformReason::NoDisplayVariable),
                 "无法连接到 X 显示服务器（DISPLAY 未设置）。请在图形桌面中运行本程序。"},
        Sentence{"DisplayNowhere", named(PlatformReason::DisplayUnreachable, ":59999"),
                 "无法连接到 X 显示服务器“:59999”，请确认桌面正在运行并允许本程序连接。"},
        Sentence{"NoXtest", failure(PlatformReason::NoXtest),
                 "X 显示服务器不支持 XTEST 扩展，无法模拟键盘和鼠标输入。"},
        Sentence{"Lost", failure(PlatformReason::ConnectionLost), "与 X 显示服务器的连接已断开，无法继续操作。"},
        Sentence{"NoKey", named(PlatformReason::KeyNotInLayout, "Return"),
                 "当前键盘布局中没有按键“Return”，无法模拟按键。"},
        Sentence{"NoPipe", failure(PlatformReason::ClipboardServiceNotStarted), "无法启动剪贴板服务（无法创建管道）。"},
        Sentence{"ClipboardLost", failure(PlatformReason::ClipboardServiceStopped),
                 "剪贴板服务已停止：与 X 显示服务器的连接已断开。"},
        Sentence{"ClipboardSilent", failure(PlatformReason::ClipboardServiceSilent),
                 "剪贴板服务没有响应，无法写入剪贴板。"},
        Sentence{"SelectionTaken", failure(PlatformReason::SelectionTakenByAnother),
                 "无法取得剪贴板：另一个程序占用了剪贴板。"}),
    [](const ::testing::TestParamInfo<Sentence>& instance) { return std::string(instance.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Windows, PlatformSentence,
    ::testing::Values(
        Sentence{"NoDesktop", failure(PlatformReason::NoInteractiveDesktop),
                 "当前没有可操作的交互式桌面（程序未在用户桌面上运行）"},
        Sentence{"NoScreenSize", failure(PlatformReason::ScreenSizeUnknown, 1400),
                 "无法读取屏幕尺寸，不能移动鼠标（Windows 错误代码 1400）"},
        Sentence{"PointerNotPlaced", pointerNotAt({-5, 20}, 0), "无法把鼠标移动到指定位置（-5, 20）"},
        Sentence{"PointerUnread", failure(PlatformReason::PointerUnreadable, 5),
                 "无法读取鼠标位置（Windows 错误代码 5）"},
        Sentence{"NoMonitors", failure(PlatformReason::MonitorsUnreadable), "无法读取显示器的位置和尺寸"},
        Sentence{"NoEvent", failure(PlatformReason::ClipboardNotPrepared, 8), "无法准备剪贴板（Windows 错误代码 8）"},
        Sentence{"NoOwner", failure(PlatformReason::ClipboardWindowNotCreated), "无法创建本工具的剪贴板窗口"},
        Sentence{"NoMemory", failure(PlatformReason::ClipboardOutOfMemory, 8),
                 "内存不足，无法把文字放入剪贴板（Windows 错误代码 8）"},
        Sentence{"NotWritten", failure(PlatformReason::ClipboardNotWritten, 1418),
                 "无法把文字放入剪贴板（Windows 错误代码 1418）"},
        Sentence{"NoFormat", failure(PlatformReason::ClipboardFormatNotRegistered), "无法注册剪贴板格式"},
        Sentence{"NotEmptied", failure(PlatformReason::ClipboardNotEmptied, 1418),
                 "无法清空剪贴板（Windows 错误代码 1418）"},
        Sentence{"OpenElsewhere", failure(PlatformReason::ClipboardOpenElsewhere, 5),
                 "剪贴板正被其他程序占用，无法写入要粘贴的文字，请稍后重试（Windows 错误代码 5）"},
        Sentence{"NotUtf8", failure(PlatformReason::TextNotUtf8), "要粘贴的文字不是有效的 UTF-8 编码，无法放入剪贴板"},
        Sentence{"Nul", failure(PlatformReason::TextHasNul), "要粘贴的文字含有空字符，无法完整放入剪贴板"}),
    [](const ::testing::TestParamInfo<Sentence>& instance) { return std::string(instance.param.name); });

TEST(FailureCause, EachRequestXRefusedNamesWhatTheToolWasDoing) {
    const std::pair<X11Action, const char*> actions[] = {
        {X11Action::Connect, "连接 X 显示服务器"},
        {X11Action::WatchEscape, "监视 Esc 键"},
        {X11Action::ReadKeyboard, "读取键盘状态"},
        {X11Action::MovePointer, "移动鼠标"},
        {X11Action::PressButton, "按下鼠标左键"},
        {X11Action::ReleaseButton, "松开鼠标左键"},
        {X11Action::PressKey, "按下按键"},
        {X11Action::ReleaseKey, "松开按键"},
        {X11Action::ReadPointer, "读取鼠标位置"},
        {X11Action::ReadMonitors, "读取显示器布局"},
        {X11Action::ReadClipboardOwner, "读取剪贴板的所有者"},
    };
    for (const auto& [action, name] : actions)
        EXPECT_EQ(failureCause(AutomationError::platform(refused(action), "X refused")),
                  u(kPlatform) + u(refusedSays(name).c_str()))
            << name;
}

// An exception from outside the backends has no reason of ours: what it says is all there is.
TEST(FailureCause, AFailureWithNoReasonShowsItsDetail) {
    EXPECT_EQ(failureCause(AutomationError(FailureKind::Platform, "std::bad_alloc")),
              u(kPlatform) + u("std::bad_alloc"));
}

TEST(FailureCause, InputWindowsRefusedNamesItsCode) {
    EXPECT_EQ(failureCause(AutomationError::inputRefused(5, "SendInput")),
              u("Windows 没有接受本工具模拟的点击或按键（Windows 错误代码 5：拒绝访问），发送已停止。"));
    EXPECT_EQ(failureCause(AutomationError::inputRefused(87, "SendInput")),
              u("Windows 没有接受本工具模拟的点击或按键（Windows 错误代码 87），发送已停止。"));
}

}  // namespace
}  // namespace pakto::test
