// The file lines of 「消息内容」: what Send refuses before anything is typed and how the status bar
// counts a file, and the lines 「添加文件…」 and a drop write beside the text already there.

#include <gtest/gtest.h>

#include <optional>

#include "file_fixture.h"
#include "file_lines.h"
#include "request_checks.h"
#include "send_preview.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct CheckCase {
    const char* name;
    QString messages;
    bool severalLines;
    std::optional<QString> warning;  // nothing: Send goes ahead
    QString preview;
};

// Line numbers are the editor's own, from 1; a path is shown as typed.
TEST(FileLineChecks, EachFileLineMustNameAFileThatCanBeSent) {
    test::FileFolder folder;
    const QString poster = folder.file(u("海报.png"));
    const QString missing = folder.at(u("没有这个.png"));
    const QString notices = folder.folder(u("通知"));
    const QString pipe = folder.pipe(u("管道"));
    const QString line = u("[文件] ");
    const CheckCase cases[] = {
        {"a relative path", u("你好\n") + line + u("海报.png"), false,
         u("消息内容第 2 行的文件“海报.png”不是完整路径，请点击“添加文件…”选择文件"),
         u("消息内容第 2 行的文件“海报.png”不是完整路径")},
        {"a missing file", u("你好\n\n") + line + missing, false, u("消息内容第 3 行的文件“%1”不存在").arg(missing),
         u("消息内容第 3 行的文件“%1”不存在").arg(missing)},
        {"a folder", line + notices, false, u("消息内容第 1 行的文件“%1”是文件夹").arg(notices),
         u("消息内容第 1 行的文件“%1”是文件夹").arg(notices)},
        {"a pipe", line + pipe, false, u("消息内容第 1 行的文件“%1”不是普通文件").arg(pipe),
         u("消息内容第 1 行的文件“%1”不是普通文件").arg(pipe)},
        // The line looks like a file line, yet would go out as the text of a path.
        {"spaces before the mark", u("你好\n  ") + line + poster, false,
         u("消息内容第 2 行的“[文件]”前面有空格或看不见的字符，这一行会作为文字发出，请删除这些字符"),
         u("消息内容第 2 行的“[文件]”前面有空格或看不见的字符")},
        {"a zero-width space before the mark, ticked", u("\u200B") + line + poster, true,
         u("消息内容第 1 行的“[文件]”前面有空格或看不见的字符，这一行会作为文字发出，请删除这些字符"),
         u("消息内容第 1 行的“[文件]”前面有空格或看不见的字符")},
        // Explorer's 「复制文件地址」 puts the path in quotes, a terminal in single ones.
        {"a path in quotes", line + u("\"") + poster + u("\""), false,
         u("消息内容第 1 行的文件路径两边有引号，请删除这两个引号"), u("消息内容第 1 行的文件路径两边有引号")},
        {"a path in single quotes", line + u("'") + poster + u("'"), false,
         u("消息内容第 1 行的文件路径两边有引号，请删除这两个引号"), u("消息内容第 1 行的文件路径两边有引号")},
        // The brackets as a Chinese input method types them.
        {"corner brackets", u("【文件】 ") + poster, false,
         u("消息内容第 1 行的“【文件】”用了全角方括号，这一行会作为文字发出，请改为半角的“[文件]”"),
         u("消息内容第 1 行的“【文件】”用了全角方括号")},
        {"full-width brackets after a space, ticked", u(" ［文件］ ") + poster, true,
         u("消息内容第 1 行的“［文件］”用了全角方括号，这一行会作为文字发出，请改为半角的“[文件]”"),
         u("消息内容第 1 行的“［文件］”用了全角方括号")},
        // A heading as Chinese notices write them, and a line that only speaks of a file: texts.
        {"a heading in corner brackets", u("【文件】关于寒假的通知\n  [文件] 见附件"), false, std::nullopt,
         u("将向 2 位联系人各发送 2 条消息，预计用时 0:08")},
        // 2.1 s a contact and 0.8 s a message: 2 × 2.9 s, rounded up.
        {"a full-width space after the mark", u("[文件]\u3000") + poster, false, std::nullopt,
         u("将向 2 位联系人各发送 1 条消息，预计用时 0:06")},
        {"the first of two bad lines", line + missing + u("\n") + line + notices, false,
         u("消息内容第 1 行的文件“%1”不存在").arg(missing), u("消息内容第 1 行的文件“%1”不存在").arg(missing)},
        // 2.1 s a contact and 0.8 s a message, a file one of them: 2 × 3.7 s, rounded up.
        {"a file beside a text, one a line", u("你好\n") + line + poster, false, std::nullopt,
         u("将向 2 位联系人各发送 2 条消息，预计用时 0:08")},
        {"a file as a message of its own", u("通知\n周六\n\n") + line + poster + u("\n\n再见"), true, std::nullopt,
         u("将向 2 位联系人各发送 3 条消息，预计用时 0:09")},
        {"a file line inside a text", u("通知\n") + line + poster + u("\n\n再见"), true,
         u("消息内容第 2 行的文件没有和上下行用空行隔开，一个文件要单独作为一条消息，请在它的前后各空一行"),
         u("消息内容第 2 行的文件没有和上下行用空行隔开")},
        {"a text right under a file line", line + poster + u("\n再见"), true,
         u("消息内容第 1 行的文件没有和上下行用空行隔开，一个文件要单独作为一条消息，请在它的前后各空一行"),
         u("消息内容第 1 行的文件没有和上下行用空行隔开")},
    };
    for (const CheckCase& c : cases) {
        const SendRequest request{u("张小明\n李雷"), c.messages, true, true, true, true, c.severalLines};
        EXPECT_EQ(firstFailedCheck(request), c.warning) << c.name;
        EXPECT_EQ(sendPreview(request), c.preview) << c.name;
    }
}

// Root opens any file whatever its rights; the fixture then names one that nobody can open.
TEST(FileLineChecks, AnUnreadableFileIsRefused) {
    test::FileFolder folder;
    const QString unreadable = folder.unreadable(u("名单.xlsx"));
    if (unreadable.isEmpty()) GTEST_SKIP() << "running as root on a system with no write-only attribute";
    const SendRequest request{u("张小明"), u("[文件] ") + unreadable, true, true, true, false, false};
    EXPECT_EQ(firstFailedCheck(request), u("消息内容第 1 行的文件“%1”无法读取").arg(unreadable));
}

TEST(FileLines, GoInOnLinesOfTheirOwnBesideTheTextAround) {
    const QStringList two{u("/srv/海报.png"), u("/srv/价目表.pdf")};
    const struct {
        const char* name;
        const char* before;
        const char* after;
        bool severalLines;
        const char* inserted;
    } cases[] = {
        {"into an empty editor", "", "", false, "[文件] /srv/海报.png\n[文件] /srv/价目表.pdf"},
        {"at the end of a line", "你好", "", false, "\n[文件] /srv/海报.png\n[文件] /srv/价目表.pdf"},
        {"in the middle of a line", "你", "好", false, "\n[文件] /srv/海报.png\n[文件] /srv/价目表.pdf\n"},
        {"at the start of a line", "你好\n", "再见", false, "[文件] /srv/海报.png\n[文件] /srv/价目表.pdf\n"},
        {"ticked, after a message", "你好", "", true, "\n\n[文件] /srv/海报.png\n\n[文件] /srv/价目表.pdf"},
        {"ticked, between two messages", "你好\n", "\n再见", true,
         "\n[文件] /srv/海报.png\n\n[文件] /srv/价目表.pdf\n"},
        {"ticked, with blank lines already there", "你好\n\n", "\n\n再见", true,
         "[文件] /srv/海报.png\n\n[文件] /srv/价目表.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileLinesToInsert(u(c.before), u(c.after), two, c.severalLines), u(c.inserted)) << c.name;
}

}  // namespace
}  // namespace pakto
