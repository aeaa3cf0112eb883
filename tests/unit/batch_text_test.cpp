#include "batch_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "request_checks.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct SplitCase {
    const char* name;
    QString text;
    QStringList lines;
};

TEST(SplitLines, EveryBoundaryAndNoTrimming) {
    const SplitCase cases[] = {
        {"no boundary", u("A"), {u("A")}},
        {"empty text", u(""), {}},
        {"trailing boundary adds nothing", u("A\n"), {u("A")}},
        {"empty line kept", u("A\n\nB"), {u("A"), u(""), u("B")}},
        {"CR LF is one boundary", u("A\r\nB"), {u("A"), u("B")}},
        {"LF CR is two", u("A\n\rB"), {u("A"), u(""), u("B")}},
        {"lone CR", u("A\rB"), {u("A"), u("B")}},
        {"VT FF FS GS RS",
         u("1\x0b"
           "2\x0c"
           "3\x1c"
           "4\x1d"
           "5\x1e"
           "6"),
         {u("1"), u("2"), u("3"), u("4"), u("5"), u("6")}},
        {"NEL LS PS",
         QString("a") + QChar(0x85) + "b" + QChar(0x2028) + "c" + QChar(0x2029) + "d",
         {u("a"), u("b"), u("c"), u("d")}},
        {"spaces and repeats kept", u(" A \n A \n"), {u(" A "), u(" A ")}},
        {"line breaks alone", u("\n\n"), {u(""), u("")}},
        {"tab and US are not boundaries",
         u("a\tb\x1f"
           "c"),
         {u("a\tb\x1f"
            "c")}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.name;
}

// 200 numbered lines, each ended by a boundary of another kind in turn: a batch's text is read far past
// the marks it keeps every 64 lines, by number and in order, and reads the same both ways.
TEST(TextLines, ReadByNumberAndInOrderFarIntoTheText) {
    const QString ends[] = {u("\n"), u("\r\n"), u("\r"), QString(QChar(0x2028))};
    QString text;
    QStringList expected;
    for (int i = 1; i <= 200; ++i) {
        expected << u("联系人%1").arg(i);
        text += expected.last() + ends[i % 4];
    }
    const TextLines lines(text);
    ASSERT_EQ(lines.size(), 200);
    for (const int i : {0, 1, 63, 64, 65, 127, 128, 199}) EXPECT_EQ(lines.at(i), u("联系人%1").arg(i + 1)) << i;
    QStringList inOrder;
    for (const QString& line : lines) inOrder << line;
    EXPECT_EQ(inOrder, expected);
    EXPECT_EQ(lines.mid(62, 4), (QStringList{u("联系人63"), u("联系人64"), u("联系人65"), u("联系人66")}));
    EXPECT_EQ(lines.mid(198, 5), (QStringList{u("联系人199"), u("联系人200")}));
    EXPECT_THROW(lines.at(200), std::out_of_range);
    EXPECT_THROW(TextLines(u("")).at(0), std::out_of_range);
}

TEST(LastTwoCharacters, CountsCodePoints) {
    const struct {
        const char* contact;
        const char* expected;
    } cases[] = {
        {"张小明", "小明"}, {"李雷", "李雷"}, {"A", "A"},    {"", ""},
        {"王😀", "王😀"},     {"王小😀", "小😀"}, {"😀😁😂", "😁😂"}, {" B ", "B "},
    };
    for (const auto& c : cases) EXPECT_EQ(lastTwoCharacters(u(c.contact)), u(c.expected)) << c.contact;
}

TEST(OutgoingText, NamePrefixOnlyWhenAsked) {
    EXPECT_EQ(outgoingText(u("张小明"), u("你好"), true), u("小明 你好"));
    EXPECT_EQ(outgoingText(u("A"), u("你好"), true), u("A 你好"));
    EXPECT_EQ(outgoingText(u(""), u("你好"), true), u(" 你好"));
    EXPECT_EQ(outgoingText(u("张小明"), u("你好"), false), u("你好"));
}

TEST(SuccessLog, LinesAndDisplay) {
    EXPECT_EQ(successLine(u("张小明")), u("成功发送消息给张小明."));
    EXPECT_EQ(successLine(u("")), u("成功发送消息给."));
    EXPECT_EQ(successLine(u("%1 %2")), u("成功发送消息给%1 %2."));
    EXPECT_EQ(successDisplay({u("a"), u("b")}), u("a\nb\n"));
    EXPECT_EQ(successDisplay({}), u(""));
}

TEST(DiagnosticLine, QuotesAndEscapesSoTheLineStaysOne) {
    EXPECT_EQ(diagnosticLine({u("张小明"), u("李雷")}), "[\"张小明\", \"李雷\"]");
    EXPECT_EQ(diagnosticLine({}), "[]");
    EXPECT_EQ(diagnosticLine({u("")}), "[\"\"]");
    EXPECT_EQ(diagnosticLine({u("a\"b"), u("c\\d")}), R"(["a\"b", "c\\d"])");
    EXPECT_EQ(diagnosticLine({u("a, b")}), R"(["a, b"])");
    EXPECT_EQ(diagnosticLine({u("x\ny\rz\tw")}), R"(["x\ny\rz\tw"])");
    QString controls = QString(QChar(0)) + QChar(0x1b) + QChar(0x7f) + QChar(0x85) + QChar(0x2028);
    EXPECT_EQ(diagnosticLine({controls}), R"(["\u0000\u001b\u007f\u0085\u2028"])");
    EXPECT_EQ(diagnosticLine({u("😀")}), "[\"😀\"]");
    EXPECT_EQ(diagnosticLine({QString(QChar(0xD800)) + "x"}), R"(["\ud800x"])");
}

// Where many lines start, found in one pass, and each alone, past the last line too.
TEST(StartOfLine, ManyAtOnceAsOneByOne) {
    const QString text = u("A\r\nBB\n\nC\rD\n");
    const std::vector<int> indexes{0, 1, 2, 3, 4, 5, 6, 9};
    const std::vector<int> starts{0, 3, 6, 7, 9, 11, 11, 11};
    EXPECT_EQ(startsOfLines(text, indexes), starts);
    for (std::size_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(startOfLine(text, indexes[i]), starts[i]) << i;
    EXPECT_EQ(startsOfLines(u(""), {0, 1}), (std::vector<int>{0, 0}));
    EXPECT_EQ(startsOfLines(text, {}), std::vector<int>{});
}

// The blank-line check and the repeat check's trimming see the same characters as invisible.
TEST(BlankLine, TheInvisibleEndsAreTheBlankLinesCharacters) {
    const QString ends = u(" \t　") + QChar(0xA0) + QChar(0x200B) + QChar(0xFEFF) + QChar(0x2060);
    EXPECT_TRUE(isBlankLine(ends));
    EXPECT_EQ(withoutInvisibleEnds(ends + u("张 三") + ends), u("张 三"));
    EXPECT_EQ(withoutInvisibleEnds(ends), u(""));
    EXPECT_EQ(withoutInvisibleEnds(u("😀")), u("😀")) << "a surrogate pair is never taken apart";
    EXPECT_EQ(withoutInvisibleEnds(u("A") + QChar(0xFE0F)), u("A") + QChar(0xFE0F)) << "a variation selector stays";
}

TEST(BlankLine, NothingVisible) {
    const struct {
        QString line;
        bool blank;
    } cases[] = {
        {u(""), true},
        {u(" "), true},
        {u("\t "), true},
        {u("　"), true},  // U+3000
        {QString(QChar(0xA0)), true},
        {QString(QChar(0x200B)), true},
        {QString(QChar(0xFEFF)), true},
        {u(" A "), false},
        {u("."), false},
        {QString(QChar(0xD800)), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isBlankLine(c.line), c.blank) << c.line.toStdString();
}

TEST(UnsendableCharacter, NulAndUnpairedSurrogatesCountedInCharacters) {
    const QChar nul(0), high(0xD83D), low(0xDE00);
    const struct {
        const char* name;
        QString line;
        int position;  // 0: the line goes out whole
        char16_t unit;
    } cases[] = {
        {"plain", u("你好 😀 a\tb\x1b"), 0, 0},
        {"empty", u(""), 0, 0},
        {"NUL first", QString(nul) + "a", 1, 0},
        {"NUL after an emoji counts it once", u("a😀") + nul, 3, 0},
        {"lone high at the end", u("王") + high, 2, 0xD83D},
        {"lone low", u("x") + low + "y", 2, 0xDE00},
        {"pair the wrong way round", QString(low) + high, 1, 0xDE00},
    };
    for (const auto& c : cases) {
        const auto found = firstUnsendableCharacter(c.line);
        if (c.position == 0) {
            EXPECT_EQ(found.has_value(), false) << c.name;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(found->position, c.position) << c.name;
        EXPECT_EQ(found->unit, c.unit) << c.name;
    }
}

TEST(RequestChecks, FirstFailureInOrder) {
    SendRequest ok{u("A"), u("m"), true, true, true, false};
    EXPECT_EQ(firstFailedCheck(ok), std::nullopt);

    struct Case {
        SendRequest request;
        const char* warning;
    } cases[] = {
        {{u(""), u(""), false, false, false, false}, "联系人为空"},
        {{u("A"), u(""), false, false, false, false}, "发送内容为空"},
        {{u("A"), u("m"), false, false, false, false}, "微信主程序未吸附到左屏幕"},
        {{u("A"), u("m"), true, false, false, false}, "Pakto程序未吸附到右屏幕"},
        {{u("A"), u("m"), true, true, false, true}, "微信发送快捷键未设置为Ctrl+Enter"},
        {{u("A"), u("m"), false, true, true, false}, "微信主程序未吸附到左屏幕"},
        {{u(" "), u("m"), false, true, true, false}, "微信主程序未吸附到左屏幕"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstFailedCheck(c.request), u(c.warning)) << c.warning;

    SendRequest breaks{u("A\n"), u("\n"), true, true, true, false};
    EXPECT_EQ(firstFailedCheck(breaks), std::nullopt) << "line breaks alone are not empty messages";
}

TEST(RequestChecks, LinesThatCannotBeSentNameTheEditorAndTheLine) {
    const QChar nul(0), high(0xD83D);
    const struct {
        const char* name;
        QString contacts;
        QString messages;
        bool addName;
        const char* warning;
    } cases[] = {
        {"blank lines, spaces and the ideographic space", u("A\n\nB\n \n　"), u("m"), false,
         "联系人列表第 2、4、5 行为空白，请删除空白行或填入联系人"},
        {"an empty line after the last line break", u("A\n\n"), u("m"), false,
         "联系人列表第 2 行为空白，请删除空白行或填入联系人"},
        {"line breaks alone", u("\n"), u("m"), false, "联系人列表第 1 行为空白，请删除空白行或填入联系人"},
        {"many blank lines", u("\n").repeated(12) + "A", u("m"), false,
         "联系人列表第 1、2、3、4、5、6、7、8、9、10 等共 12 行为空白，请删除空白行或填入联系人"},
        {"blank lines come before other faults", u(" \nA") + nul, u("m"), false,
         "联系人列表第 1 行为空白，请删除空白行或填入联系人"},
        {"NUL in a contact", u("A\nB") + nul + "C", u("m"), false,
         "联系人列表第 2 行第 2 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
        {"NUL in a message", u("A"), u("m1\n😀x") + nul, false,
         "消息内容第 2 行第 3 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
        {"half a pair in a message", u("A"), u("m1\nm2\n") + high, false,
         "消息内容第 3 行第 1 个字符是残缺的字符（U+D83D），无法完整发送，请删除该字符"},
        {"half a pair that the name box would put before every message", u("A\n王") + high, u("m"), true,
         "联系人列表第 2 行第 2 个字符是残缺的字符（U+D83D），无法完整发送，请删除该字符"},
        {"contacts before messages", u("A") + nul, QString(nul), false,
         "联系人列表第 1 行第 2 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
        // A row of a spreadsheet pasted whole: the name and the next column, a tab between.
        {"a tab in a contact", u("张小明\n😀李雷\t13800000000"), u("m"), false,
         "联系人列表第 2 行第 4 个字符是制表符（U+0009），微信的联系人名称中没有这样的字符，请删除该字符"},
        {"another control character in a contact", u("A\nB\x1b[0m"), u("m"), false,
         "联系人列表第 2 行第 2 个字符是控制字符（U+001B），微信的联系人名称中没有这样的字符，请删除该字符"},
        {"a C1 control character in a contact", u("A\u009b"), u("m"), false,
         "联系人列表第 1 行第 2 个字符是控制字符（U+009B），微信的联系人名称中没有这样的字符，请删除该字符"},
        {"a contact twice, as two merged lists give it", u("王芳\n张小明\n李雷\nA\nB\nC\n张小明\n李雷"), u("m"), false,
         "联系人列表第 2 行和第 7 行都是“张小明”，同一个聊天会收到两遍消息，请删除重复的行"},
        {"three copies: the first repeat is named", u("A\nB\nA\nA"), u("m"), false,
         "联系人列表第 1 行和第 3 行都是“A”，同一个聊天会收到两遍消息，请删除重复的行"},
        {"a long name is shortened in the box", u("x").repeated(50) + "\n" + u("x").repeated(50), u("m"), false,
         "联系人列表第 1 行和第 2 "
         "行都是“xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx……”，同一个聊天会收到两遍消息，请删除重复的行"},
        {"a repeat after a line that cannot be sent", u("A\nB") + nul + "\nA", u("m"), false,
         "联系人列表第 2 行第 2 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
        {"repeated messages are the user's own", u("A\nB\nB"), u("m\nm"), false,
         "联系人列表第 2 行和第 3 行都是“B”，同一个聊天会收到两遍消息，请删除重复的行"},
        {"NUL is named as the character it is", u("A\t") + nul, u("m"), false,
         "联系人列表第 1 行第 3 个字符是空字符（U+0000），无法完整发送，请删除该字符"},
    };
    for (const auto& c : cases) {
        const SendRequest request{c.contacts, c.messages, true, true, true, c.addName};
        EXPECT_EQ(firstFailedCheck(request), u(c.warning)) << c.name;
    }
}

// Lines that differ inside are other contacts, searched as the user wrote them, and a message line
// may well be sent twice. Lines that differ only at their ends, in composition, width or case are
// repeats: repeated_contact_test.cpp has those.
TEST(RequestChecks, LinesThatOnlyLookAlikeAreNotRepeats) {
    const SendRequest request{u("张小明\n张 小明\n Tom\nTo m\n张小明丰"), u("好\n好"), true, true, true, true};
    EXPECT_EQ(firstFailedCheck(request), std::nullopt);
}

// Copies far apart in a long list, and out of the order of their first lines: the box names the first
// later copy with the first line of its text, and the removal takes every later copy.
TEST(RequestChecks, CopiesFarApartInALongList) {
    QStringList contacts;
    for (int i = 1; i <= 150; ++i) contacts << u("联系人%1").arg(i);
    contacts[109] = contacts[99];  // line 110 repeats line 100
    contacts[119] = contacts[0];   // line 120 repeats line 1
    contacts[139] = contacts[0];   // and so does line 140
    const TextLines lines(contacts.join(u("\n")));
    EXPECT_EQ(repeatedContactWarning(lines),
              u("联系人列表第 100 行和第 110 行都是“联系人100”，同一个聊天会收到两遍消息，请删除重复的行"));
    EXPECT_EQ(laterCopies(lines), (QList<int>{109, 119, 139}));
    EXPECT_EQ(laterCopies(TextLines(u("A\nA\nA\nB\nA"))), (QList<int>{1, 2, 4}));
    EXPECT_EQ(laterCopies(TextLines(u("A\nB"))), QList<int>{});
}

// A message may hold a tab: it is text the user meant to send, and the client's input takes it.
TEST(RequestChecks, ATabInAMessageIsSent) {
    const SendRequest request{u("A"), u("列一\t列二"), true, true, true, false};
    EXPECT_EQ(firstFailedCheck(request), std::nullopt);
}

}  // namespace
}  // namespace pakto
