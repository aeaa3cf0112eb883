// Every reason a backend gives for what it could not do reads as one sentence, with the facts it
// carries put in their place: the display, the key, the request X refused, the point, Windows' code.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "automation_error.h"
#include "failure_message.h"
#include "pasted.h"
#include "send_batch.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

// Opens the sentence of both Platform and NotReady failures, so the platform tables below list
// only what follows it.
const char* const kPlatform = "无法在桌面上模拟操作：";

// A systemError of 0 stands for no code: the sentence then ends without the bracketed part, as in
// the NoMonitors row, while 1400 in NoScreenSize is shown as a number.
PlatformFailure windows(WindowsReason reason, unsigned long systemError = 0) {
    return WindowsRefusal{reason, systemError};
}

// Only the action varies; the error text, request 132 and resource 0x4a0001f are fixed, and
// kRefusedTail spells out the same three values, so the two must be changed together. The request
// is shown in decimal and the resource in hexadecimal.
PlatformFailure refused(X11Action action) {
    return X11Refusal{action, "BadValue (integer parameter out of range for operation)", 132, 0x4a0001f};
}

struct Sentence {
    const char* name;
    // Built either from a bare reason, which has nothing to add, or from a struct that carries the
    // fact to be shown, such as the display name or the key.
    PlatformFailure failure;
    const char* says;  // after kPlatform
};

// GoogleTest finds this by argument lookup and prints the row's name when a case fails; without it
// the parameter would be shown as raw bytes.
void PrintTo(const Sentence& c, std::ostream* out) { *out << c.name; }

// Instantiated twice below, for X11 and for Windows. Neither table is behind a platform condition,
// so the sentences of both are checked wherever this test is built.
class PlatformSentence : public ::testing::TestWithParam<Sentence> {};

TEST_P(PlatformSentence, IsTheSameForAFailureMidBatchAndOneBeforeIt) {
    const Sentence& c = GetParam();
    // The second argument is the developers' text. The comparisons below are for the whole
    // sentence, so they fail if any of it gets into what the user reads.
    const AutomationError error = AutomationError::platform(c.failure, "for developers only");
    const QString expected = u(kPlatform) + u(c.says);
    EXPECT_EQ(failureCause(error), expected);
    // NotReady wraps the same failure for a batch that could not begin. The user must read the
    // same words in both cases, so the expected text is built once and compared twice.
    EXPECT_EQ(failureCause(AutomationError(NotReady{c.failure}, "for developers only")), expected);
}

// What follows the action's name in each refusal. It holds the values that refused() puts into the
// failure, so only the name has to be given per case.
const char* const kRefusedTail =
    "失败：X 服务器拒绝了请求（BadValue (integer parameter out of range for operation)，"
    "请求号 132，资源 0x4a0001f）。";

// Joins at run time because the action's name comes from a table; the caller keeps the returned
// string alive while u() converts its characters.
std::string refusedSays(const char* action) { return std::string(action) + kRefusedTail; }

// Each row's name becomes part of a test name through the lambda at the end, so it must be unique
// within the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    X11, PlatformSentence,
    ::testing::Values(
        Sentence{"Wayland", PlatformReason::WaylandSession,
                 "当前是 Wayland 会话：在 Wayland 下模拟的键盘和鼠标输入只能送达 X 程序，无法操作聊天客户端。"
                 "请在登录时选择 X11（Xorg）会话后再试。"},
        Sentence{"NoDisplay", PlatformReason::NoDisplayVariable,
                 "无法连接到 X 显示服务器（DISPLAY 未设置）。请在图形桌面中运行本程序。"},
        Sentence{"DisplayNowhere", DisplayUnreachable{":59999"},
                 "无法连接到 X 显示服务器“:59999”，请确认桌面正在运行并允许本程序连接。"},
        Sentence{"NoXtest", PlatformReason::NoXtest, "X 显示服务器不支持 XTEST 扩展，无法模拟键盘和鼠标输入。"},
        Sentence{"Lost", PlatformReason::ConnectionLost, "与 X 显示服务器的连接已断开，无法继续操作。"},
        Sentence{"NoKey", KeyNotInLayout{"Return"}, "当前键盘布局中没有按键“Return”，无法模拟按键。"},
        Sentence{"NoPipe", PlatformReason::ClipboardServiceNotStarted, "无法启动剪贴板服务（无法创建管道）。"},
        Sentence{"ClipboardLost", PlatformReason::ClipboardServiceStopped,
                 "剪贴板服务已停止：与 X 显示服务器的连接已断开。"},
        Sentence{"ClipboardSilent", PlatformReason::ClipboardServiceSilent, "剪贴板服务没有响应，无法写入剪贴板。"},
        Sentence{"SelectionTaken", PlatformReason::SelectionTakenByAnother,
                 "无法取得剪贴板：另一个程序占用了剪贴板。"}),
    [](const ::testing::TestParamInfo<Sentence>& instance) { return std::string(instance.param.name); });

// Rows with a code and rows without one are mixed on purpose of coverage: both endings of the
// sentence are checked. PointerNotPlaced carries its point as well as a code, and the two text
// reasons at the end, being bare reasons, have no code to show.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlatformSentence,
    ::testing::Values(
        Sentence{"NoDesktop", windows(WindowsReason::NoInteractiveDesktop),
                 "当前没有可操作的交互式桌面（程序未在用户桌面上运行）"},
        Sentence{"NoScreenSize", windows(WindowsReason::ScreenSizeUnknown, 1400),
                 "无法读取屏幕尺寸，不能移动鼠标（Windows 错误代码 1400）"},
        Sentence{"PointerNotPlaced", PointerNotPlaced{{-5, 20}, 0}, "无法把鼠标移动到指定位置（-5, 20）"},
        Sentence{"PointerUnread", windows(WindowsReason::PointerUnreadable, 5),
                 "无法读取鼠标位置（Windows 错误代码 5）"},
        Sentence{"NoMonitors", windows(WindowsReason::MonitorsUnreadable), "无法读取显示器的位置和尺寸"},
        Sentence{"NoEvent", windows(WindowsReason::ClipboardNotPrepared, 8), "无法准备剪贴板（Windows 错误代码 8）"},
        Sentence{"NoOwner", windows(WindowsReason::ClipboardWindowNotCreated), "无法创建本工具的剪贴板窗口"},
        Sentence{"NoMemory", windows(WindowsReason::ClipboardOutOfMemory, 8),
                 "内存不足，无法把文字放入剪贴板（Windows 错误代码 8）"},
        Sentence{"NotWritten", windows(WindowsReason::ClipboardNotWritten, 1418),
                 "无法把文字放入剪贴板（Windows 错误代码 1418）"},
        Sentence{"NoFormat", windows(WindowsReason::ClipboardFormatNotRegistered), "无法注册剪贴板格式"},
        Sentence{"NotEmptied", windows(WindowsReason::ClipboardNotEmptied, 1418),
                 "无法清空剪贴板（Windows 错误代码 1418）"},
        Sentence{"OpenElsewhere", windows(WindowsReason::ClipboardOpenElsewhere, 5),
                 "剪贴板正被其他程序占用，无法写入要粘贴的文字，请稍后重试（Windows 错误代码 5）"},
        Sentence{"NotUtf8", PlatformReason::TextNotUtf8, "要粘贴的文字不是有效的 UTF-8 编码，无法放入剪贴板"},
        Sentence{"Nul", PlatformReason::TextHasNul, "要粘贴的文字含有空字符，无法完整放入剪贴板"}),
    [](const ::testing::TestParamInfo<Sentence>& instance) { return std::string(instance.param.name); });

// The refusals differ only in the action, so they are looped over in one test instead of taking a
// row each in the X11 table. The list is written by hand: a new action is covered here only once
// it has its own pair.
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
    // The action passes through refused() into the failure, and its name must come back at the
    // front of the sentence, between kPlatform and the fixed tail.
    for (const auto& [action, name] : actions)
        EXPECT_EQ(failureCause(AutomationError::platform(refused(action), "X refused")),
                  u(kPlatform) + u(refusedSays(name).c_str()))
            << name;
}

// What an exception from outside the backends says is for developers: the box says no more than that
// the batch stopped on an error of the tool's own.
TEST(FailureCause, AnInternalErrorKeepsItsDetailOutOfTheSentence) {
    // Compares the full sentence, so the exception's name given as detail cannot appear anywhere
    // in it.
    EXPECT_EQ(failureCause(AutomationError(InternalError{}, "std::bad_alloc")), u("本工具内部出错，发送已停止。"));
}

// One failure with everything that is derived from it: its kind, whether the user wanted the stop,
// and the complete sentence.
struct KindCase {
    const char* name;
    AutomationError error;
    FailureKind kind;
    // True in the FailSafe and UserStop rows alone. CornerAtStart is false although the pointer is
    // in a corner there too, because that batch never began.
    bool userAskedFor;
    // The complete sentence, with kPlatform's words written out where they apply. A std::string,
    // since the NoClientAtPoint rows are joined at run time by arranged().
    std::string says;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

// The advice that ends each NoClientAtPoint sentence, whatever was found at the point. It also
// tells the user that nothing was typed.
const char* const kArrange =
    "请把微信主窗口吸附到屏幕左侧、本工具的窗口吸附到屏幕右侧，让微信窗口盖住屏幕左上角的 (16, 16)，"
    "然后再发送。没有输入任何内容。";

std::string arranged(const char* what) { return std::string(what) + kArrange; }

// Covers the failure kinds in one table; a kind whose sentence depends on its data has a row for
// each form, as ClientGone has with a window and with none.
class KindSentence : public ::testing::TestWithParam<KindCase> {};

// Each kind's own data, and only its own, reaches its sentence; the kind it names and whether the user
// asked for it are said by its type.
TEST_P(KindSentence, CarriesItsOwnDataIntoItsSentence) {
    // The three checks read the same error independently, so a wrong kind, a wrong answer about
    // the user's wish and a wrong sentence are reported separately.
    const KindCase& c = GetParam();
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_EQ(userAskedFor(c.error), c.userAskedFor);
    EXPECT_EQ(failureCause(c.error), QString::fromStdString(c.says));
}

// With both a title and a program, the sentence shows the title first and the program in brackets:
// 记事本（notepad.exe）.
const WindowDescription kNotepad{77, "记事本", "notepad.exe", false};
// The title is empty and the last member true: the sentence speaks of the desktop or taskbar and
// gives the program alone in its brackets.
const WindowDescription kTaskbar{5, "", "explorer.exe", true};
// Named as the tool's own window, with the usual title and program form nested inside the outer
// brackets.
const WindowDescription kOwnWindow{1, "Pakto主界面", "pakto.exe", false};

INSTANTIATE_TEST_SUITE_P(
    EveryKind, KindSentence,
    ::testing::Values(
        KindCase{"NotReady", AutomationError(NotReady{DisplayUnreachable{":7"}}, "XOpenDisplay"), FailureKind::NotReady,
                 false, "无法在桌面上模拟操作：无法连接到 X 显示服务器“:7”，请确认桌面正在运行并允许本程序连接。"},
        KindCase{"Platform", AutomationError::platform(KeyNotInLayout{"Return"}, "no key code"), FailureKind::Platform,
                 false, "无法在桌面上模拟操作：当前键盘布局中没有按键“Return”，无法模拟按键。"},
        KindCase{"FailSafe", AutomationError(FailSafe{}, "corner"), FailureKind::FailSafe, true,
                 "鼠标被移到了屏幕角落，发送已按您的要求停止。"},
        KindCase{"FocusLost", AutomationError(FocusLost{}, "focus"), FailureKind::FocusLost, false,
                 "微信窗口失去了键盘焦点（其他程序的窗口到了前台，或点击微信时本工具的窗口挡在前面），"
                 "为免把内容输入到错误的窗口，发送已停止。"},
        KindCase{"CornerAtStart", AutomationError(CornerAtStart{}, "corner"), FailureKind::CornerAtStart, false,
                 "按下“发送”时鼠标就在屏幕角落（紧急停止的位置），发送没有开始，"
                 "没有输入任何内容。请把鼠标移离屏幕角落后再发送。"},
        KindCase{"ModifierHeld", AutomationError::modifiersHeld(modifier::kShift | modifier::kAlt),
                 FailureKind::ModifierHeld, false,
                 "键盘上的 Shift、Alt 键被按住了。按住的键会改变本工具发出的按键"
                 "（例如把 Ctrl+Enter 变成别的组合键），为免发出错误的内容，发送已停止。请松开该键后再发送。"},
        KindCase{"ClipboardChanged", AutomationError(ClipboardChanged{}, "clipboard"), FailureKind::ClipboardChanged,
                 false,
                 "另一个程序在发送过程中改写了剪贴板，剪贴板里已不是本工具放入的文字。"
                 "为免发出别的内容，发送在按下发送或确认键之前停止了：粘贴到微信中的文字没有发出，"
                 "请检查微信的输入框和搜索框，删掉其中的文字。"},
        KindCase{"ClientGone", AutomationError(ClientGone{kNotepad}, "another window"), FailureKind::ClientGone, false,
                 "点击 (16, 16) 后到前台的是另一个窗口：记事本（notepad.exe），已不是按下“发送”时位于 (16, 16) "
                 "的微信窗口（微信窗口可能已被关闭、最小化或退出登录，或微信另开了聊天窗口、对话框或登录窗口）。"
                 "为免把消息输入到别的窗口，发送已停止，这个窗口没有收到任何按键。"
                 "请关掉多出的窗口，把微信主窗口重新吸附到屏幕左侧后再发送。"},
        KindCase{"ClientGoneToNothing", AutomationError(ClientGone{{}}, "no window"), FailureKind::ClientGone, false,
                 "点击 (16, 16) 后到前台的是另一个窗口：没有窗口，已不是按下“发送”时位于 (16, 16) "
                 "的微信窗口（微信窗口可能已被关闭、最小化或退出登录，或微信另开了聊天窗口、对话框或登录窗口）。"
                 "为免把消息输入到别的窗口，发送已停止，这个窗口没有收到任何按键。"
                 "请关掉多出的窗口，把微信主窗口重新吸附到屏幕左侧后再发送。"},
        KindCase{"OtherWindowFocused",
                 AutomationError(OtherWindowFocused{{2, "更新提示", "WeChat.exe", false}}, "a dialog"),
                 FailureKind::OtherWindowFocused, false,
                 "微信打开聊天后，键盘焦点到了另一个窗口：更新提示（WeChat.exe）。它可能是微信自己弹出的对话框、"
                 "通知或单独的聊天窗口。为免把消息输入到这个窗口，发送已停止，这个窗口没有收到任何按键。"
                 "请看完并关掉这个窗口后再发送。"},
        KindCase{"OtherWindowFocusedSinceTheSearch",
                 AutomationError(OtherWindowFocused{{2, "更新提示", "WeChat.exe", false},
                                                    OtherWindowFocused::When::SinceTheSearch},
                                 "a dialog"),
                 FailureKind::OtherWindowFocused, false,
                 "搜索联系人时，键盘焦点就已在另一个窗口：更新提示（WeChat.exe），按下回车后仍在那里。它可能是微信"
                 "自己弹出的对话框、通知或搜索结果窗口。搜索时的全选、粘贴和回车可能已输入到这个窗口，聊天也可能"
                 "没有打开。为免把消息也输入进去，发送已停止，此后没有再向它输入任何按键。"
                 "请看看这个窗口，关掉它后再发送。"},
        KindCase{"OtherWindowFocusedBeforeTheSearch",
                 AutomationError(OtherWindowFocused{{2, "更新提示", "WeChat.exe", false},
                                                    OtherWindowFocused::When::BeforeTheSearch},
                                 "a dialog"),
                 FailureKind::OtherWindowFocused, false,
                 "点击微信窗口后、搜索联系人之前，键盘焦点到了另一个窗口：更新提示（WeChat.exe）。它可能是微信自己"
                 "弹出的对话框或通知。为免把内容输入到这个窗口，发送已停止，这个窗口没有收到任何按键。"
                 "请看完并关掉这个窗口后再发送。"},
        KindCase{"NoClientAtPointTaskbar", AutomationError(NoClientAtPoint{kTaskbar}, "shell"),
                 FailureKind::NoClientAtPoint, false,
                 arranged("屏幕左上角的 (16, 16) 处是桌面或任务栏（explorer.exe），不是微信窗口，"
                          "点击它不会让微信到前台。")},
        KindCase{"NoClientAtPointOwnWindow", AutomationError(NoClientAtPoint{kOwnWindow}, "own"),
                 FailureKind::NoClientAtPoint, false,
                 arranged("屏幕左上角的 (16, 16) 处是本工具自己的窗口（Pakto主界面（pakto.exe）），"
                          "点击它不会让微信到前台。")},
        KindCase{"NoClientAtPointNothing", AutomationError(NoClientAtPoint{{}}, "nothing"),
                 FailureKind::NoClientAtPoint, false,
                 arranged("屏幕左上角的 (16, 16) 处没有任何窗口（微信窗口可能已最小化或关闭）。")},
        KindCase{"UserStop", AutomationError::userStop(StopSource::Escape), FailureKind::UserStop, true,
                 "您按下了 Esc 键，发送已按您的要求停止。"},
        KindCase{"PasteNotRead", AutomationError::pasteNotRead("你好"), FailureKind::PasteNotRead, false,
                 "按下 Ctrl+V 后 10 秒内，微信一直没有读取剪贴板：粘贴的文字“你好”没有被微信取走。"
                 "为免下一段文字被当作这一段发出，发送已停止，此后没有再输入任何内容。"
                 "微信若稍后才处理这次粘贴，这段文字仍可能出现在它的输入框中或被发出，请在微信中查看。"},
        // A message of several lines is named by its first line, so the sentence stays one paragraph.
        KindCase{"PasteNotReadOfSeveralLines", AutomationError::pasteNotRead("通知\n周六"), FailureKind::PasteNotRead,
                 false,
                 "按下 Ctrl+V 后 10 秒内，微信一直没有读取剪贴板：粘贴的文字“通知……”没有被微信取走。"
                 "为免下一段文字被当作这一段发出，发送已停止，此后没有再输入任何内容。"
                 "微信若稍后才处理这次粘贴，这段文字仍可能出现在它的输入框中或被发出，请在微信中查看。"},
        // A file is named by its whole path, as the user finds it in the file manager.
        KindCase{"PasteNotReadOfAFile", AutomationError::pasteNotRead(Pasted::file("/srv/通知/海报.png")),
                 FailureKind::PasteNotRead, false,
                 "按下 Ctrl+V 后 10 秒内，微信一直没有读取剪贴板：粘贴的文件“/srv/通知/海报.png”没有被微信取走。"
                 "为免下一段文字被当作这一段发出，发送已停止，此后没有再输入任何内容。"
                 "微信若稍后才处理这次粘贴，这个文件仍可能出现在它的输入框中或被发出，请在微信中查看。"},
        KindCase{"FileUnavailable", AutomationError::fileUnavailable("/srv/通知/海报.png", FileProblem::Unreadable),
                 FailureKind::FileUnavailable, false,
                 "发送前再次检查时，要发送的文件“/srv/通知/海报.png”无法读取。发送在粘贴这个文件之前停止了，"
                 "这个文件没有发出，此后也没有再输入任何内容。请确认文件还在原处并且可以打开后再发送。"},
        KindCase{"ClientElevated", AutomationError(ClientElevated{}, "rights"), FailureKind::ClientElevated, false,
                 "(16, 16) 处的窗口属于以更高权限（管理员身份）运行的程序，"
                 "Windows 不允许本工具向它模拟任何点击或按键，所以没有向它输入任何内容。"
                 "请让微信和本工具以相同权限运行（都不以管理员身份运行，或都以管理员身份运行）后再发送。"},
        KindCase{"SecureDesktop", AutomationError(SecureDesktop{}, "input desktop"), FailureKind::SecureDesktop, false,
                 "屏幕已锁定，或正显示用户帐户控制（UAC）提示或 Ctrl+Alt+Del 画面，"
                 "这时 Windows 不接受模拟的点击和按键，发送已停止。请解锁屏幕或关闭该提示后再发送。"},
        KindCase{"InputRefused", AutomationError::inputRefused(87, "SendInput"), FailureKind::InputRefused, false,
                 "Windows 没有接受本工具模拟的点击或按键（Windows 错误代码 87），发送已停止。"},
        KindCase{"InternalError", AutomationError(InternalError{}, "vector::_M_range_check"),
                 FailureKind::InternalError, false, "本工具内部出错，发送已停止。"}),
    [](const ::testing::TestParamInfo<KindCase>& instance) { return std::string(instance.param.name); });

struct UnsentPasteCase {
    const char* name;
    Pasted pasted;
    const char* says;  // the box's last paragraph
};

// A stop between a paste and the key that acts on it: the box's last paragraph names what is left in the
// client, a text in its search box or input, a file, by its path, in its input.
TEST(FailureMessage, ThePasteLeftUnsentIsCalledATextOrTheFileItIs) {
    const UnsentPasteCase cases[] = {
        {"a text", Pasted("你好"),
         "已粘贴到微信搜索框或输入框中的文字没有发出。它会留在那个输入框里，也就是留作该聊天的草稿，直到您删掉它。"
         "下一次发送会先全选输入框再粘贴，把它替换掉，不会和新的文字连在一起发出。"},
        {"a file", Pasted::file("/srv/通知/海报.png"),
         "已粘贴到微信输入框中的文件“/srv/通知/海报.png”没有发出。它会留在那个输入框里，也就是留作该聊天的草稿，"
         "直到您删掉它。下一次发送会先全选输入框再粘贴，把它替换掉，不会和新的文字连在一起发出。"},
    };
    const Batch batch{{u("张小明"), u("李雷")}, {u("你好"), u("[文件] /srv/通知/海报.png")}, false};
    for (const auto& c : cases) {
        const BatchStopped stop(AutomationError::userStop(StopSource::Escape),
                                StopPoint{1, u("李雷"), 0, c.pasted, u("微信（WeChat.exe）")});
        EXPECT_EQ(failureMessage(stop, batch), u("您按下了 Esc 键，发送已按您的要求停止。\n\n"
                                                 "本次已发送完毕的联系人（1 个）：\n“张小明”\n\n"
                                                 "“李雷”已发出 0/2 条消息，其后的联系人都没有发送。\n\n"
                                                 "本次发送的按键都发往了：微信（WeChat.exe）。\n\n") +
                                                   u(c.says))
            << c.name;
    }
}

// Code 5 is followed by its meaning in words here, while the ClipboardOpenElsewhere row shows the
// same code as a bare number.
TEST(FailureCause, InputWindowsRefusedNamesItsCode) {
    EXPECT_EQ(failureCause(AutomationError::inputRefused(5, "SendInput")),
              u("Windows 没有接受本工具模拟的点击或按键（Windows 错误代码 5：拒绝访问），发送已停止。"));
    // The counterpart: 87 gets its number alone, so the explanation must not be attached to every
    // code.
    EXPECT_EQ(failureCause(AutomationError::inputRefused(87, "SendInput")),
              u("Windows 没有接受本工具模拟的点击或按键（Windows 错误代码 87），发送已停止。"));
}

}  // namespace
}  // namespace pakto::test
