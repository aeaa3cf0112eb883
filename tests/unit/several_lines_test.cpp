// Messages of several lines, the fifth box: how blank lines cut the message text into messages, what
// goes on the clipboard for each, and what Send and the preview count and refuse.

#include <gtest/gtest.h>

#include "batch_text.h"
#include "request_batch.h"
#include "request_checks.h"
#include "send_preview.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const QChar kZeroWidthSpace(0x200B), kByteOrderMark(0xFEFF), kIdeographicSpace(0x3000), kNoBreakSpace(0x00A0);

TEST(SplitMessages, BlankLinesSeparateMessagesThatKeepTheirOwnLines) {
    const struct {
        const char* name;
        QString text;
        QStringList messages;
    } cases[] = {
        {"one line", u("你好"), {u("你好")}},
        {"one message of four lines",
         u("通知\n周六 9:00\n三楼会议室\n请找王老师"),
         {u("通知\n周六 9:00\n三楼会议室\n请找王老师")}},
        {"a blank line between two", u("甲一\n甲二\n\n乙一"), {u("甲一\n甲二"), u("乙一")}},
        {"a run of blank lines is one separator", u("甲\n\n\n\n乙"), {u("甲"), u("乙")}},
        {"blank lines at the start and the end are dropped", u("\n\n甲\n乙\n\n\n"), {u("甲\n乙")}},
        {"CR LF ends a line as LF does", u("甲一\r\n甲二\r\n\r\n乙"), {u("甲一\n甲二"), u("乙")}},
        {"a lone CR too", u("甲一\r甲二\r\r乙"), {u("甲一\n甲二"), u("乙")}},
        {"every other boundary becomes a line feed",
         u("1\x0b"
           "2\x0c"
           "3") +
             QChar(0x85) + u("4") + QChar(0x2028) + u("5") + QChar(0x2029) + u("6"),
         {u("1\n2\n3\n4\n5\n6")}},
        {"a line of spaces and tabs is blank", u("甲\n \t \n乙"), {u("甲"), u("乙")}},
        {"so is a line of format characters",
         u("甲\n") + kZeroWidthSpace + kByteOrderMark + u("\n乙"),
         {u("甲"), u("乙")}},
        {"and one of wide and no-break spaces",
         u("甲\n") + kIdeographicSpace + kNoBreakSpace + u("\n乙"),
         {u("甲"), u("乙")}},
        {"a message's lines keep their spaces", u("  缩进\n末尾 \n\n 乙 "), {u("  缩进\n末尾 "), u(" 乙 ")}},
        {"a visible character makes a line no separator", u("甲\n.\n乙"), {u("甲\n.\n乙")}},
        {"blank lines alone hold no message", u("\n \n") + kZeroWidthSpace + u("\r\n"), {}},
        {"nor does the empty text", u(""), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitMessages(c.text), c.messages) << c.name;
}

// The name goes once before the whole message, not before each of its lines.
TEST(SplitMessages, TheNamePrefixGoesOnceBeforeTheWholeMessage) {
    const SendRequest request{u("张小明\n李"), u("通知\n周六\n\n再见"), true, true, true, true, true};
    const Batch batch = batchOf(request);
    ASSERT_EQ(batch.messages.size(), 2);
    EXPECT_EQ(outgoingText(batch.contacts.at(0), batch.messages.at(0), batch.addName), u("小明 通知\n周六"));
    EXPECT_EQ(outgoingText(batch.contacts.at(1), batch.messages.at(1), batch.addName), u("李 再见"));
}

// Unticked, every line is a message of its own, blank ones too, as always.
TEST(SplitMessages, WithoutTheBoxEveryLineIsAMessage) {
    const SendRequest request{u("甲"), u("一\n二\n\n三"), true, true, true, false, false};
    EXPECT_EQ(batchOf(request).messages.mid(0, 10), (QStringList{u("一"), u("二"), u(""), u("三")}));
}

// 100,000 lines, three in four of them a message's and every fourth a separator: 25,000 messages.
TEST(SplitMessages, AHundredThousandLines) {
    QString text;
    for (int i = 0; i < 25000; ++i) text += u("第一行\n第二行\n第三行\n\n");
    const QStringList messages = splitMessages(text);
    ASSERT_EQ(messages.size(), 25000);
    EXPECT_EQ(messages.first(), u("第一行\n第二行\n第三行"));
    EXPECT_EQ(messages.last(), u("第一行\n第二行\n第三行"));
}

TEST(SeveralLinesRequest, IsRefusedOrPreviewedAsItsMessagesAreCounted) {
    const struct {
        const char* name;
        QString messages;
        bool severalLines;
        const char* warning;  // nullptr: Send goes ahead
        const char* preview;
    } cases[] = {
        {"blank lines alone", u("\n \n") + kZeroWidthSpace, true, "消息内容只有空白行，请填入要发送的消息",
         "消息内容只有空白行"},
        {"the same unticked: three blank messages", u("\n \n") + kZeroWidthSpace, false, nullptr,
         "将向 3 位联系人各发送 3 条消息，预计用时 0:14"},
        // 2.1 s a contact and 0.8 s a message: 3 × 2.9 s.
        {"a four-line notice", u("通知\n周六 9:00\n三楼会议室\n请找王老师"), true, nullptr,
         "将向 3 位联系人各发送 1 条消息，预计用时 0:09"},
        {"two messages", u("通知\n周六\n\n\n再见\n"), true, nullptr, "将向 3 位联系人各发送 2 条消息，预计用时 0:12"},
        // The editor's own line number, where the user finds it.
        {"a NUL in the third message's line", u("甲\n\n乙\n\n丙") + QChar(0) + u("丁"), true,
         "消息内容第 5 行第 2 个字符是空字符（U+0000），无法完整发送，请删除该字符",
         "消息内容第 5 行第 2 个字符是空字符（U+0000）"},
        // A blank line only separates: its NUL never reaches the client.
        {"a NUL alone on a separating line", u("甲\n") + QChar(0) + u("\n乙"), true, nullptr,
         "将向 3 位联系人各发送 2 条消息，预计用时 0:12"},
        {"the same unticked is a message of its own", u("甲\n") + QChar(0) + u("\n乙"), false,
         "消息内容第 2 行第 1 个字符是空字符（U+0000），无法完整发送，请删除该字符",
         "消息内容第 2 行第 1 个字符是空字符（U+0000）"},
    };
    for (const auto& c : cases) {
        const SendRequest request{u("张小明\n李雷\n王芳"), c.messages, true, true, true, false, c.severalLines};
        const std::optional<QString> warning = firstFailedCheck(request);
        if (c.warning)
            EXPECT_EQ(warning, u(c.warning)) << c.name;
        else
            EXPECT_EQ(warning, std::nullopt) << c.name;
        EXPECT_EQ(sendPreview(request), u(c.preview)) << c.name;
    }
}

}  // namespace
}  // namespace pakto
