#include "failure_message.h"

#include <QStringList>
#include <chrono>
#include <optional>
#include <utility>
#include <variant>

#include "batch_text.h"
#include "file_lines.h"
#include "overloaded.h"
#include "step_executor.h"
#include "window_name.h"

namespace pakto {

namespace {

QString userStopCause(StopSource source) {
    switch (source) {
        case StopSource::StopButton: return QStringLiteral("您按下了“停止发送”，发送已按您的要求停止。");
        case StopSource::Escape: return QStringLiteral("您按下了 Esc 键，发送已按您的要求停止。");
        case StopSource::OwnWindow:
            return QStringLiteral("您点击了本工具的窗口（键盘焦点离开了微信），发送已按您的要求停止。");
        case StopSource::Closing: return QStringLiteral("您关闭了本工具的窗口，发送已按您的要求立即停止。");
        case StopSource::DesktopEnding:
            return QStringLiteral(
                "桌面正在结束（退出登录、关机、关闭了启动本工具的终端或收到了结束信号），发送已立即停止。");
    }
    return QStringLiteral("发送已按您的要求停止。");
}

// A paste as the box names it: 「文字“你好”」 and 「这段文字」, or 「文件“D:\通知\海报.png”」 and 「这个文件」.
struct PasteWords {
    QString named;
    QString thisOne;
};

PasteWords pasteWords(const Pasted& pasted) {
    const QString shown = QString::fromStdString(pasted.utf8());
    if (pasted.isFile()) return {QStringLiteral("文件“%1”").arg(nativePath(shown)), QStringLiteral("这个文件")};
    return {QStringLiteral("文字“%1”").arg(shortened(shown)), QStringLiteral("这段文字")};
}

QString pasteNotReadCause(const PasteNotRead& unread, const std::optional<QString>& contact) {
    const QString forWhom = contact ? QStringLiteral("（联系人“%1”）").arg(*contact) : QString();
    const PasteWords words = pasteWords(unread.pasted);
    return QStringLiteral(
               "按下 Ctrl+V 后 %1 秒内，微信一直没有读取剪贴板：粘贴的%2%3没有被微信取走。"
               "为免下一段文字被当作这一段发出，发送已停止，此后没有再输入任何内容。"
               "微信若稍后才处理这次粘贴，%4仍可能出现在它的输入框中或被发出，请在微信中查看。")
        .arg(QString::number(std::chrono::duration_cast<std::chrono::seconds>(kPasteReadLimit).count()), words.named,
             forWhom, words.thisOne);
}

// A message counts as sent once the key that sends it went out; the stop came before that key.
QString awaitedReadPart(const Pasted& pasted) {
    const PasteWords words = pasteWords(pasted);
    return QStringLiteral(
               "\n\n停止时微信还没有读取刚粘贴的%1，它之后的 Enter 或 Ctrl+Enter 没有按下，"
               "所以%2不算已发出。微信稍后处理这次粘贴时，它会出现在微信的搜索框或输入框中，但不会被发出。")
        .arg(words.named, words.thisOne);
}

// A file goes into the chat's input only, a text into its input or the search box.
QString unsentPastePart(const Pasted& pasted) {
    const QString where = pasted.isFile() ? QStringLiteral("已粘贴到微信输入框中的%1").arg(pasteWords(pasted).named)
                                          : QStringLiteral("已粘贴到微信搜索框或输入框中的文字");
    return QStringLiteral(
               "\n\n%1没有发出。它会留在那个输入框里，也就是留作该聊天的草稿，直到您删掉它。"
               "下一次发送会先全选输入框再粘贴，把它替换掉，不会和新的文字连在一起发出。")
        .arg(where);
}

// The file was there when Send was pressed; the batch looked once more right before its paste.
QString fileUnavailableCause(const FileUnavailable& file) {
    return QStringLiteral(
               "发送前再次检查时，要发送的文件“%1”%2。发送在粘贴这个文件之前停止了，这个文件没有发出，"
               "此后也没有再输入任何内容。请确认文件还在原处并且可以打开后再发送。")
        .arg(nativePath(QString::fromStdString(file.utf8Path)), fileProblemWords(file.problem));
}

QString x11ActionName(X11Action action) {
    switch (action) {
        case X11Action::Connect: return QStringLiteral("连接 X 显示服务器");
        case X11Action::WatchEscape: return QStringLiteral("监视 Esc 键");
        case X11Action::ReadKeyboard: return QStringLiteral("读取键盘状态");
        case X11Action::MovePointer: return QStringLiteral("移动鼠标");
        case X11Action::PressButton: return QStringLiteral("按下鼠标左键");
        case X11Action::ReleaseButton: return QStringLiteral("松开鼠标左键");
        case X11Action::PressKey: return QStringLiteral("按下按键");
        case X11Action::ReleaseKey: return QStringLiteral("松开按键");
        case X11Action::ReadPointer: return QStringLiteral("读取鼠标位置");
        case X11Action::ReadMonitors: return QStringLiteral("读取显示器布局");
        case X11Action::ReadClipboardOwner: return QStringLiteral("读取剪贴板的所有者");
    }
    return QString();
}

QString x11Refused(const X11Refusal& refusal) {
    return QStringLiteral("%1失败：X 服务器拒绝了请求（%2，请求号 %3，资源 0x%4）。")
        .arg(x11ActionName(refusal.action), QString::fromStdString(refusal.errorText),
             QString::number(refusal.requestCode), QString::number(refusal.resource, 16));
}

// The system's own code of a refused Windows call, so that a support request can name the exact cause.
QString withSystemError(const QString& sentence, unsigned long systemError) {
    if (systemError == 0) return sentence;
    return sentence + QStringLiteral("（Windows 错误代码 %1）").arg(QString::number(systemError));
}

QString reasonSentence(PlatformReason reason) {
    switch (reason) {
        case PlatformReason::WaylandSession:
            return QStringLiteral(
                "当前是 Wayland 会话：在 Wayland 下模拟的键盘和鼠标输入只能送达 X 程序，无法操作聊天客户端。"
                "请在登录时选择 X11（Xorg）会话后再试。");
        case PlatformReason::NoDisplayVariable:
            return QStringLiteral("无法连接到 X 显示服务器（DISPLAY 未设置）。请在图形桌面中运行本程序。");
        case PlatformReason::NoXtest: return QStringLiteral("X 显示服务器不支持 XTEST 扩展，无法模拟键盘和鼠标输入。");
        case PlatformReason::ConnectionLost: return QStringLiteral("与 X 显示服务器的连接已断开，无法继续操作。");
        case PlatformReason::ClipboardServiceNotStarted: return QStringLiteral("无法启动剪贴板服务（无法创建管道）。");
        case PlatformReason::ClipboardServiceStopped:
            return QStringLiteral("剪贴板服务已停止：与 X 显示服务器的连接已断开。");
        case PlatformReason::ClipboardServiceSilent: return QStringLiteral("剪贴板服务没有响应，无法写入剪贴板。");
        case PlatformReason::SelectionTakenByAnother: return QStringLiteral("无法取得剪贴板：另一个程序占用了剪贴板。");
        case PlatformReason::TextNotUtf8: return QStringLiteral("要粘贴的文字不是有效的 UTF-8 编码，无法放入剪贴板");
        case PlatformReason::TextHasNul: return QStringLiteral("要粘贴的文字含有空字符，无法完整放入剪贴板");
    }
    return QString();
}

QString windowsSentence(WindowsReason reason) {
    switch (reason) {
        case WindowsReason::NoInteractiveDesktop:
            return QStringLiteral("当前没有可操作的交互式桌面（程序未在用户桌面上运行）");
        case WindowsReason::ScreenSizeUnknown: return QStringLiteral("无法读取屏幕尺寸，不能移动鼠标");
        case WindowsReason::PointerUnreadable: return QStringLiteral("无法读取鼠标位置");
        case WindowsReason::MonitorsUnreadable: return QStringLiteral("无法读取显示器的位置和尺寸");
        case WindowsReason::ClipboardNotPrepared: return QStringLiteral("无法准备剪贴板");
        case WindowsReason::ClipboardWindowNotCreated: return QStringLiteral("无法创建本工具的剪贴板窗口");
        case WindowsReason::ClipboardOutOfMemory: return QStringLiteral("内存不足，无法把文字放入剪贴板");
        case WindowsReason::ClipboardNotWritten: return QStringLiteral("无法把文字放入剪贴板");
        case WindowsReason::ClipboardFormatNotRegistered: return QStringLiteral("无法注册剪贴板格式");
        case WindowsReason::ClipboardNotEmptied: return QStringLiteral("无法清空剪贴板");
        case WindowsReason::ClipboardOpenElsewhere:
            return QStringLiteral("剪贴板正被其他程序占用，无法写入要粘贴的文字，请稍后重试");
    }
    return QString();
}

// What a backend could not do, as the user reads it.
QString platformSentence(const PlatformFailure& failure) {
    return std::visit(
        Overloaded{
            [](PlatformReason reason) { return reasonSentence(reason); },
            [](const DisplayUnreachable& f) {
                return QStringLiteral("无法连接到 X 显示服务器“%1”，请确认桌面正在运行并允许本程序连接。")
                    .arg(QString::fromStdString(f.display));
            },
            [](const KeyNotInLayout& f) {
                return QStringLiteral("当前键盘布局中没有按键“%1”，无法模拟按键。").arg(QString::fromStdString(f.key));
            },
            [](const X11Refusal& f) { return x11Refused(f); },
            [](const WindowsRefusal& f) { return withSystemError(windowsSentence(f.reason), f.systemError); },
            [](const PointerNotPlaced& f) {
                return withSystemError(QStringLiteral("无法把鼠标移动到指定位置（%1, %2）")
                                           .arg(QString::number(f.point.x), QString::number(f.point.y)),
                                       f.systemError);
            },
        },
        failure);
}

QString platformCause(const PlatformFailure& failure) {
    return QStringLiteral("无法在桌面上模拟操作：%1").arg(platformSentence(failure));
}

// Windows' code for a refusal of synthesized input; the commonest one by its name.
QString inputRefusalCode(unsigned long systemError) {
    constexpr unsigned long kAccessDenied = 5;  // ERROR_ACCESS_DENIED
    QString code = QStringLiteral("Windows 错误代码 %1").arg(QString::number(systemError));
    if (systemError == kAccessDenied) code += QStringLiteral("：拒绝访问");
    return code;
}

// A description with nothing in it: no window was there, or it had gone by the time it was read.
bool isNoWindow(const WindowDescription& window) {
    return window.application == 0 && window.title.empty() && window.program.empty();
}

// A window that has gone by the time it is named was no window at all.
QString gone(const WindowDescription& window) {
    if (isNoWindow(window)) return QStringLiteral("没有窗口");
    return windowName(window);
}

QString otherWindowCause(const OtherWindowFocused& other) {
    switch (other.when) {
        case OtherWindowFocused::When::BeforeTheSearch:
            return QStringLiteral(
                       "点击微信窗口后、搜索联系人之前，键盘焦点到了另一个窗口：%1。它可能是微信自己弹出的对话框或"
                       "通知。为免把内容输入到这个窗口，发送已停止，这个窗口没有收到任何按键。"
                       "请看完并关掉这个窗口后再发送。")
                .arg(gone(other.focused));
        case OtherWindowFocused::When::SinceTheSearch:
            return QStringLiteral(
                       "搜索联系人时，键盘焦点就已在另一个窗口：%1，按下回车后仍在那里。它可能是微信自己弹出的"
                       "对话框、通知或搜索结果窗口。搜索时的全选、粘贴和回车可能已输入到这个窗口，聊天也可能没有"
                       "打开。为免把消息也输入进去，发送已停止，此后没有再向它输入任何按键。"
                       "请看看这个窗口，关掉它后再发送。")
                .arg(gone(other.focused));
        case OtherWindowFocused::When::AfterTheChatOpened: break;
    }
    return QStringLiteral(
               "微信打开聊天后，键盘焦点到了另一个窗口：%1。它可能是微信自己弹出的对话框、通知或"
               "单独的聊天窗口。为免把消息输入到这个窗口，发送已停止，这个窗口没有收到任何按键。"
               "请看完并关掉这个窗口后再发送。")
        .arg(gone(other.focused));
}

}  // namespace

QString failureCause(const AutomationError& error) {
    return std::visit(
        Overloaded{
            [](const FailSafe&) { return QStringLiteral("鼠标被移到了屏幕角落，发送已按您的要求停止。"); },
            [](const FocusLost&) {
                return QStringLiteral(
                    "微信窗口失去了键盘焦点（其他程序的窗口到了前台，或点击微信时本工具的窗口挡在前面），"
                    "为免把内容输入到错误的窗口，发送已停止。");
            },
            [](const CornerAtStart&) {
                return QStringLiteral(
                    "按下“发送”时鼠标就在屏幕角落（紧急停止的位置），发送没有开始，"
                    "没有输入任何内容。请把鼠标移离屏幕角落后再发送。");
            },
            [](const ModifierHeld& held) {
                return QStringLiteral(
                           "键盘上的 %1 键被按住了。按住的键会改变本工具发出的按键"
                           "（例如把 Ctrl+Enter 变成别的组合键），为免发出错误的内容，发送已停止。"
                           "请松开该键后再发送。")
                    .arg(modifierNames(held.keys));
            },
            [](const ClipboardChanged&) {
                return QStringLiteral(
                    "另一个程序在发送过程中改写了剪贴板，剪贴板里已不是本工具放入的文字。"
                    "为免发出别的内容，发送在按下发送或确认键之前停止了：粘贴到微信中的文字没有发出，"
                    "请检查微信的输入框和搜索框，删掉其中的文字。");
            },
            [](const ClientGone& client) {
                return QStringLiteral(
                           "点击 (16, 16) 后到前台的是另一个窗口：%1，已不是按下“发送”时位于 (16, 16) 的微信窗口"
                           "（微信窗口可能已被关闭、最小化或退出登录，或微信另开了聊天窗口、对话框或登录窗口）。"
                           "为免把消息输入到别的窗口，发送已停止，这个窗口没有收到任何按键。"
                           "请关掉多出的窗口，把微信主窗口重新吸附到屏幕左侧后再发送。")
                    .arg(gone(client.cameForward));
            },
            [](const OtherWindowFocused& other) { return otherWindowCause(other); },
            [](const NoClientAtPoint& refused) { return clientPointWarning(refused); },
            [](const UserStop& stop) { return userStopCause(stop.source); },
            [](const PasteNotRead& unread) { return pasteNotReadCause(unread, std::nullopt); },
            [](const FileUnavailable& file) { return fileUnavailableCause(file); },
            [](const ClientElevated&) {
                return QStringLiteral(
                    "(16, 16) 处的窗口属于以更高权限（管理员身份）运行的程序，"
                    "Windows 不允许本工具向它模拟任何点击或按键，所以没有向它输入任何内容。"
                    "请让微信和本工具以相同权限运行（都不以管理员身份运行，或都以管理员身份运行）后再发送。");
            },
            [](const SecureDesktop&) {
                return QStringLiteral(
                    "屏幕已锁定，或正显示用户帐户控制（UAC）提示或 Ctrl+Alt+Del 画面，"
                    "这时 Windows 不接受模拟的点击和按键，发送已停止。"
                    "请解锁屏幕或关闭该提示后再发送。");
            },
            [](const InputRefused& refused) {
                return QStringLiteral("Windows 没有接受本工具模拟的点击或按键（%1），发送已停止。")
                    .arg(inputRefusalCode(refused.systemError));
            },
            [](const NotReady& notReady) { return platformCause(notReady.failure); },
            [](const Platform& platform) { return platformCause(platform.failure); },
            // What went wrong is for developers, on standard error; the user learns that it was no fault of
            // the desktop or of theirs, and who was served.
            [](const InternalError&) { return QStringLiteral("本工具内部出错，发送已停止。"); },
        },
        error.failure());
}

namespace {

QString quoted(const QString& contact) { return QStringLiteral("“%1”").arg(contact); }

QString servedPart(const QStringList& served) {
    if (served.isEmpty()) return QStringLiteral("本次没有联系人发送完毕。");
    QString text = QStringLiteral("本次已发送完毕的联系人（%1 个）：\n").arg(served.size());
    // A long batch could name thousands; the box stays readable and the count says the rest.
    constexpr int kShown = 20;
    for (int i = 0; i < served.size() && i < kShown; ++i) text += quoted(served.at(i)) + QLatin1Char('\n');
    if (served.size() > kShown) text += QStringLiteral("……以及其余 %1 个\n").arg(served.size() - kShown);
    return text;
}

}  // namespace

QString failureTitle() { return QStringLiteral("发送中断"); }

// The guard refuses the tool itself, the shell and no window; which of them it was shows in what it
// could read of the window.
QString clientPointWarning(const NoClientAtPoint& refused) {
    const WindowDescription& there = refused.there;
    const QString arrange = QStringLiteral(
        "请把微信主窗口吸附到屏幕左侧、本工具的窗口吸附到屏幕右侧，让微信窗口盖住屏幕左上角的 (16, 16)，"
        "然后再发送。没有输入任何内容。");
    if (there.shell)
        return QStringLiteral("屏幕左上角的 (16, 16) 处是桌面或任务栏（%1），不是微信窗口，点击它不会让微信到前台。%2")
            .arg(windowName(there), arrange);
    if (isNoWindow(there))
        return QStringLiteral("屏幕左上角的 (16, 16) 处没有任何窗口（微信窗口可能已最小化或关闭）。%1").arg(arrange);
    return QStringLiteral("屏幕左上角的 (16, 16) 处是本工具自己的窗口（%1），点击它不会让微信到前台。%2")
        .arg(windowName(there), arrange);
}

QString failureMessage(const BatchStopped& stop, const Batch& batch) {
    const StopPoint& where = stop.where();
    // The contact whose paste the client did not take is named with its text.
    const auto* unread = std::get_if<PasteNotRead>(&stop.failure());
    const QString cause = unread ? pasteNotReadCause(*unread, where.interrupted) : failureCause(stop);
    QString text = cause + QStringLiteral("\n\n") + servedPart(batch.contacts.mid(0, where.served));
    if (where.interrupted)
        text += QStringLiteral("\n%1已发出 %2/%3 条消息，其后的联系人都没有发送。")
                    .arg(quoted(*where.interrupted), QString::number(where.sentOfInterrupted),
                         QString::number(batch.messages.size()));
    if (!where.client.isEmpty()) text += QStringLiteral("\n\n本次发送的按键都发往了：%1。").arg(where.client);
    if (stop.awaitedRead()) text += awaitedReadPart(*stop.awaitedRead());
    // The clipboard's own sentence already says so.
    if (where.pasteLeftUnsent && !std::holds_alternative<ClipboardChanged>(stop.failure()))
        text += unsentPastePart(*where.pasteLeftUnsent);
    return text;
}

namespace {

bool connectionLost(const AutomationError& error) {
    const auto* platform = std::get_if<Platform>(&error.failure());
    if (!platform) return false;
    const auto* reason = std::get_if<PlatformReason>(&platform->failure);
    return reason && *reason == PlatformReason::ConnectionLost;
}

}  // namespace

QString desktopEndReport(const QString& what, bool ran, const std::optional<BatchStopped>& stop, const Batch& batch) {
    const QString head = QStringLiteral("Pakto：收到 %1，").arg(what);
    if (!ran) return head + QStringLiteral("没有正在进行的发送，已退出。");
    if (!stop)
        return head + QStringLiteral("这时发送已全部完成。\n") +
               servedPart(batch.contacts.mid(0, batch.contacts.size()));
    // A connection that broke cannot carry the releases: whatever the tool held stays down until the
    // user presses it once.
    const QString keys = connectionLost(*stop) ? QStringLiteral(
                                                     "与 X 显示服务器的连接已断开，本工具已无法松开它按下的键："
                                                     "若 Ctrl 等键仍像被按住，请在键盘上按一下该键。")
                                               : QStringLiteral("本工具按下的键都已松开。");
    return head + QStringLiteral("发送已停止，%1\n\n").arg(keys) + failureMessage(*stop, batch);
}

QString modifierNames(ModifierSet keys) {
    const std::pair<ModifierSet, const char*> names[] = {
        {modifier::kShift, "Shift"}, {modifier::kControl, "Ctrl"}, {modifier::kAlt, "Alt"}, {modifier::kSuper, "Win"}};
    QStringList out;
    for (const auto& [bit, name] : names)
        if (keys & bit) out << QString::fromLatin1(name);
    return out.join(QStringLiteral("、"));
}

}  // namespace pakto
