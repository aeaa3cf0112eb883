// A contact listed twice in disguise: the same line with invisible ends or composed another way is one
// chat for certain; lines alike only in width or case may be two people. Both are found before anything
// is typed, and nothing changes the lines themselves.

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

#include "batch_text.h"
#include "request_checks.h"
#include "send_preview.h"

namespace pakto {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString ch(char16_t unit) { return QString(QChar(unit)); }

const QString kSpace = u(" ");
const QString kIdeographicSpace = ch(0x3000);
const QString kNoBreakSpace = ch(0x00A0);
const QString kZeroWidthSpace = ch(0x200B);
const QString kByteOrderMark = ch(0xFEFF);
const QString kAndreComposed = u("Andr") + ch(0x00E9);               // é as one character
const QString kAndreDecomposed = u("Andre") + ch(0x0301);            // e and the combining acute accent
const QString kTomFullWidth = ch(0xFF34) + ch(0xFF4F) + ch(0xFF4D);  // Ｔｏｍ

SendRequest requestOf(const QString& contacts, const QString& messages = u("你好")) {
    return SendRequest{contacts, messages, true, true, true, false};
}

struct PairCase {
    const char* name;
    QString earlier;
    QString later;
    std::optional<Likeness> likeness;  // nothing: not a repeat
    const char* warning;               // the box's text; nullptr when not a repeat
    const char* preview;               // the status bar's
};

// The pair as lines 1 and 3 of a list, 李四 between them.
QString listOf(const PairCase& c) { return c.earlier + u("\n李四\n") + c.later; }

const QString kTrimmed =
    u("联系人列表第 1 行和第 3 行只差首尾的空格（都是“张三”），同一个聊天会收到两遍消息，请删除重复的行");
const QString kTrimmedPreview = u("联系人列表第 1 行和第 3 行只差首尾的空格（都是“张三”）");

TEST(RepeatedContact, EachDisguiseIsNamedWithBothLinesAndWhatTellsThemApart) {
    const PairCase cases[] = {
        {"exact", u("张三"), u("张三"), Likeness::Same,
         "联系人列表第 1 行和第 3 行都是“张三”，同一个聊天会收到两遍消息，请删除重复的行",
         "联系人列表第 1 行和第 3 行都是“张三”"},
        {"a trailing space", u("张三"), u("张三") + kSpace, Likeness::Trimmed, nullptr, nullptr},
        {"a trailing ideographic space", u("张三"), u("张三") + kIdeographicSpace, Likeness::Trimmed, nullptr, nullptr},
        {"a trailing no-break space", u("张三"), u("张三") + kNoBreakSpace, Likeness::Trimmed, nullptr, nullptr},
        {"a trailing zero-width space", u("张三"), u("张三") + kZeroWidthSpace, Likeness::Trimmed, nullptr, nullptr},
        {"a leading byte order mark", u("张三"), kByteOrderMark + u("张三"), Likeness::Trimmed, nullptr, nullptr},
        {"the earlier line with the space", u("张三") + kSpace, u("张三"), Likeness::Trimmed, nullptr, nullptr},
        {"spaces at both ends of both", kSpace + u("张三") + kIdeographicSpace, kNoBreakSpace + u("张三") + kSpace,
         Likeness::Trimmed, nullptr, nullptr},
        {"composed and decomposed", kAndreComposed, kAndreDecomposed, Likeness::Composed,
         "联系人列表第 1 行和第 3 行只差字符的组合方式（都是“André”），同一个聊天会收到两遍消息，请删除重复的行",
         "联系人列表第 1 行和第 3 行只差字符的组合方式（都是“André”）"},
        {"decomposed with a trailing space", kAndreComposed, kAndreDecomposed + kSpace, Likeness::TrimmedAndComposed,
         "联系人列表第 1 行和第 3 行只差首尾的空格和字符的组合方式（都是“André”），同一个聊天会收到两遍消息，"
         "请删除重复的行",
         "联系人列表第 1 行和第 3 行只差首尾的空格和字符的组合方式（都是“André”）"},
        {"full-width letters", kTomFullWidth, u("Tom"), Likeness::WidthOrCase,
         "联系人列表第 1 行“Ｔｏｍ”和第 3 行“Tom”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“Ｔｏｍ”和第 3 行“Tom”只差全角半角或大小写"},
        {"case", u("tom"), u("Tom"), Likeness::WidthOrCase,
         "联系人列表第 1 行“tom”和第 3 行“Tom”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“tom”和第 3 行“Tom”只差全角半角或大小写"},
        {"case and a trailing space", u("tom"), u("TOM") + kSpace, Likeness::WidthOrCase,
         "联系人列表第 1 行“tom”和第 3 行“TOM”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“tom”和第 3 行“TOM”只差全角半角或大小写"},
        {"an ideographic space inside against a space", u("张　三"), u("张 三"), Likeness::WidthOrCase,
         "联系人列表第 1 行“张　三”和第 3 行“张 三”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“张　三”和第 3 行“张 三”只差全角半角或大小写"},
        {"a CJK compatibility ideograph", ch(0xF900), ch(0x8C48), Likeness::Composed,
         "联系人列表第 1 行和第 3 行只差字符的组合方式（都是“\uF900”），同一个聊天会收到两遍消息，请删除重复的行",
         "联系人列表第 1 行和第 3 行只差字符的组合方式（都是“\uF900”）"},
        {"a name that looks like a placeholder", u("%1张%2"), u("%1张%2") + kSpace, Likeness::Trimmed,
         "联系人列表第 1 行和第 3 行只差首尾的空格（都是“%1张%2”），同一个聊天会收到两遍消息，请删除重复的行",
         "联系人列表第 1 行和第 3 行只差首尾的空格（都是“%1张%2”）"},
        {"full-width digits", u("联系人１"), u("联系人1"), Likeness::WidthOrCase,
         "联系人列表第 1 行“联系人１”和第 3 行“联系人1”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“联系人１”和第 3 行“联系人1”只差全角半角或大小写"},
        // Near misses: other people.
        {"a longer name", u("张三"), u("张三丰"), std::nullopt, nullptr, nullptr},
        {"a space inside", u("张 三"), u("张三"), std::nullopt, nullptr, nullptr},
        {"a zero-width space inside", u("张") + kZeroWidthSpace + u("三"), u("张三"), std::nullopt, nullptr, nullptr},
        {"an accent is no width", u("Andre"), kAndreComposed, std::nullopt, nullptr, nullptr},
        {"a variation selector is no format character", u("❤"), u("❤") + ch(0xFE0F), std::nullopt, nullptr, nullptr},
        {"a character outside the BMP", u("王😀"), u("王😁"), std::nullopt, nullptr, nullptr},
        {"surrogate pairs alike only in case", u("𐐨"), u("𐐀"), Likeness::WidthOrCase,  // Deseret ee and EE
         "联系人列表第 1 行“𐐨”和第 3 行“𐐀”只差全角半角或大小写，若是同一个人，对方会收到两遍消息，"
         "请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”",
         "联系人列表第 1 行“𐐨”和第 3 行“𐐀”只差全角半角或大小写"},
    };
    for (const auto& c : cases) {
        const QString contacts = listOf(c);
        const TextLines lines(contacts);
        const std::vector<RepeatedContact> repeats = repeatedContacts(lines);
        const std::optional<QString> warning = firstFailedCheck(requestOf(contacts));
        if (!c.likeness) {
            EXPECT_TRUE(repeats.empty()) << c.name;
            EXPECT_EQ(warning, std::nullopt) << c.name;
            continue;
        }
        ASSERT_EQ(repeats.size(), 1u) << c.name;
        EXPECT_EQ(repeats[0].first, 0) << c.name;
        EXPECT_EQ(repeats[0].later, 2) << c.name;
        EXPECT_EQ(repeats[0].likeness, *c.likeness) << c.name;
        const QString expected = c.warning ? u(c.warning) : kTrimmed;
        EXPECT_EQ(warning, expected) << c.name;
        EXPECT_EQ(sendPreview(requestOf(contacts)), c.preview ? u(c.preview) : kTrimmedPreview) << c.name;
        const bool near = *c.likeness == Likeness::WidthOrCase;
        EXPECT_EQ(laterCopies(lines), near ? QList<int>{} : QList<int>{2}) << c.name;
        EXPECT_EQ(laterNearCopies(lines), near ? QList<int>{2} : QList<int>{}) << c.name;
        const std::optional<RepeatRefusal> refusal = repeatRefusal(lines, expected);
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->laterLines, QList<int>{2}) << c.name;
        EXPECT_EQ(refusal->mayBeTwoPeople, near) << c.name;
        // Sent as typed, a near pair goes as it stands; a certain one is refused all the same.
        EXPECT_EQ(firstFailedCheck(requestOf(contacts), NearRepeats::SentAsTyped),
                  near ? std::nullopt : std::optional<QString>(expected))
            << c.name;
    }
}

// 李四 on its own line, among others that are no repeats, and a list with no repeat at all.
TEST(RepeatedContact, ALineListedOnceIsNoRepeat) {
    for (const QString& contacts : {u("张三\n李四\n王五"), u("李四"), u("李四\n李四光\n李 四\n四李")}) {
        EXPECT_TRUE(repeatedContacts(TextLines(contacts)).empty()) << contacts.toStdString();
        EXPECT_EQ(firstFailedCheck(requestOf(contacts)), std::nullopt) << contacts.toStdString();
    }
}

// One chat for certain comes before lines that may be two people, wherever they stand; each box's
// removal takes the later line of every pair of its kind, and the near pairs only once no certain
// pair is left.
TEST(RepeatedContact, CertainRepeatsComeFirstAndEachRemovalTakesItsOwnKind) {
    const TextLines lines(u("Tom\ntom\n张三\n李四\n张三 \nTOM\n李四"));
    const std::vector<RepeatedContact> repeats = repeatedContacts(lines);
    ASSERT_EQ(repeats.size(), 4u);
    EXPECT_EQ(repeats[0].later, 1);
    EXPECT_EQ(repeats[0].likeness, Likeness::WidthOrCase);
    EXPECT_EQ(repeats[1].later, 4);
    EXPECT_EQ(repeats[1].likeness, Likeness::Trimmed);
    EXPECT_EQ(repeats[2].first, 0);
    EXPECT_EQ(repeats[2].later, 5);
    EXPECT_EQ(repeats[2].likeness, Likeness::WidthOrCase);
    EXPECT_EQ(repeats[3].first, 3);
    EXPECT_EQ(repeats[3].likeness, Likeness::Same);
    EXPECT_EQ(laterCopies(lines), (QList<int>{4, 6}));
    EXPECT_EQ(laterNearCopies(lines), (QList<int>{1, 5}));
    const QString first =
        u("联系人列表第 3 行和第 5 行只差首尾的空格（都是“张三”），同一个聊天会收到两遍消息，请删除重复的行");
    EXPECT_EQ(repeatedContactWarning(lines), first);
    EXPECT_EQ(firstFailedCheck(requestOf(u("Tom\ntom\n张三\n李四\n张三 \nTOM\n李四"))), first);
    EXPECT_EQ(repeatRefusal(lines, first)->laterLines, (QList<int>{4, 6}));
    EXPECT_EQ(repeatRefusal(lines, u("联系人列表第 1 行为空白，请删除空白行或填入联系人")), std::nullopt);

    // A line that is the same as a near one's copy is a certain copy of that line, not a second near one.
    const TextLines again(u("Tom\ntom\ntom"));
    EXPECT_EQ(laterCopies(again), QList<int>{2});
    EXPECT_EQ(laterNearCopies(again), QList<int>{1});
    EXPECT_EQ(repeatedContactWarning(again),
              u("联系人列表第 2 行和第 3 行都是“tom”，同一个聊天会收到两遍消息，请删除重复的行"));
}

// Sent as typed, the near pair's lines are the batch's lines as they stand; a message line that cannot
// be sent is still refused, and comes before the near pair.
TEST(RepeatedContact, ANearPairSentAsTypedStillHasEveryOtherCheck) {
    const SendRequest request = requestOf(u("Tom\ntom"), u("好\n") + ch(0xD83D));
    const QString message = u("消息内容第 2 行第 1 个字符是残缺的字符（U+D83D），无法完整发送，请删除该字符");
    EXPECT_EQ(firstFailedCheck(request), message);
    EXPECT_EQ(firstFailedCheck(request, NearRepeats::SentAsTyped), message);
    EXPECT_EQ(firstFailedCheck(requestOf(u("Tom\ntom\nTom"))),
              u("联系人列表第 1 行和第 3 行都是“Tom”，同一个聊天会收到两遍消息，请删除重复的行"))
        << "an exact repeat is no near pair, sent as typed or not";
    EXPECT_EQ(firstFailedCheck(requestOf(u("Tom\ntom\nTom")), NearRepeats::SentAsTyped),
              u("联系人列表第 1 行和第 3 行都是“Tom”，同一个聊天会收到两遍消息，请删除重复的行"));
}

// Lines of nothing visible are refused as blank before they could be taken for repeats; a list of
// lines that cannot be sent, of control characters or of lone surrogates, is refused for those.
TEST(RepeatedContact, OddLinesAreRefusedForWhatTheyAre) {
    const struct {
        const char* name;
        QString contacts;
        const char* warning;
    } cases[] = {
        {"empty lines", u("A\n\n\nB"), "联系人列表第 2、3 行为空白，请删除空白行或填入联系人"},
        {"format characters alone", u("A\n") + kZeroWidthSpace + u("\n") + kByteOrderMark + kZeroWidthSpace,
         "联系人列表第 2、3 行为空白，请删除空白行或填入联系人"},
        {"a lone high surrogate twice", u("A") + ch(0xD83D) + u("\nA") + ch(0xD83D),
         "联系人列表第 1 行第 2 个字符是残缺的字符（U+D83D），无法完整发送，请删除该字符"},
        {"a tab at the end", u("A\nA\t"),
         "联系人列表第 2 行第 2 个字符是制表符（U+0009），微信的联系人名称中没有这样的字符，请删除该字符"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstFailedCheck(requestOf(c.contacts)), u(c.warning)) << c.name;

    // Asked directly, such lines neither crash the check nor pair a character with half of itself.
    EXPECT_EQ(laterCopies(TextLines({u(""), u(" "), kZeroWidthSpace})), (QList<int>{1, 2}));
    EXPECT_EQ(laterCopies(TextLines({u("A") + ch(0xD83D), u("A") + ch(0xD83D), u("A") + ch(0xDE00)})), QList<int>{1});
    EXPECT_EQ(laterNearCopies(TextLines({u("A") + ch(0xD83D), u("a") + ch(0xD83D)})), QList<int>{1});
    EXPECT_TRUE(repeatedContacts(TextLines({u("王😀"), u("王") + ch(0xD83D)})).empty());
}

// A long name is shortened in the box without parting a surrogate pair.
TEST(RepeatedContact, ALongNameIsShortenedWhole) {
    const QString name = u("x").repeated(39) + u("😀😀");
    const QString contacts = name + u("\n") + name + kSpace;
    EXPECT_EQ(firstFailedCheck(requestOf(contacts)), u("联系人列表第 1 行和第 2 行只差首尾的空格（都是“") +
                                                         u("x").repeated(39) +
                                                         u("……”），同一个聊天会收到两遍消息，请删除重复的行"));
}

// 100,000 contacts, numbered: no repeat, then one near pair and one certain pair far apart. The check
// hashes each line's keys and compares only lines of one hash, so this is quick; comparing every pair
// would not end within the hang limit.
TEST(RepeatedContact, AHundredThousandContactsAreCheckedAtOnce) {
    QStringList contacts;
    for (int i = 1; i <= 100000; ++i) contacts << (i % 2 ? u("联系人%1") : u("Contact %1")).arg(i);
    EXPECT_EQ(firstFailedCheck(requestOf(contacts.join(u("\n")))), std::nullopt);
    contacts[99999] = u("CONTACT 50000");
    EXPECT_EQ(firstFailedCheck(requestOf(contacts.join(u("\n")))),
              u("联系人列表第 50000 行“Contact 50000”和第 100000 行“CONTACT 50000”只差全角半角或大小写，若是同一个人，"
                "对方会收到两遍消息，请删除重复的行；若是两个不同的联系人，请点击“仍按原样发送”"));
    contacts[99998] = u("联系人1") + kIdeographicSpace;
    EXPECT_EQ(
        firstFailedCheck(requestOf(contacts.join(u("\n")))),
        u("联系人列表第 1 行和第 99999 行只差首尾的空格（都是“联系人1”），同一个聊天会收到两遍消息，请删除重复的行"));

    // Every line the same: one group of 100,000, each line paired with the first.
    const QString same = (u("张三\n").repeated(50000) + u("张三 \n").repeated(50000));
    EXPECT_EQ(laterCopies(TextLines(same)).size(), 99999);
}

}  // namespace
}  // namespace pakto
