#include "json_text.h"
#include "transcript.h"
#include "transcript_parser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <utility>

namespace pakto::standin {
namespace {

struct QuotingCase {
    std::string raw;
    std::string quoted;
};

// GoogleTest finds PrintTo by the argument's type; the quoted form keeps control characters
// readable in its messages.
void PrintTo(const QuotingCase& c, std::ostream* os) { *os << c.quoted; }

class StandinJsonQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(StandinJsonQuoting, EscapesWhatJsonRequiresAndNothingElse) {
    EXPECT_EQ(jsonQuoted(GetParam().raw), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Cases, StandinJsonQuoting,
                         ::testing::Values(QuotingCase{"", R"("")"}, QuotingCase{"张小明", R"("张小明")"},
                                           QuotingCase{R"(他说"好"\完)", R"("他说\"好\"\\完")"},
                                           QuotingCase{"一\n二\t三\r", R"("一\u000a二\u0009三\u000d")"},
                                           QuotingCase{std::string("a\0b\x1f", 4), R"("a\u0000b\u001f")"},
                                           QuotingCase{"/\x7f", "\"/\x7f\""}));

TEST(StandinTranscriptLine, KeysComeInFixedOrderWithNullsForAbsentValues) {
    TranscriptEntry focus;
    // Microseconds are printed as milliseconds with three decimals: 1234567 becomes 1234.567, and
    // the 5 below becomes 0.005, zeros kept. An absent chat or text is written as null, but an
    // absent field drops its key altogether.
    focus.steadyMicros = 1234567;
    focus.wallMillis = 1700000000000;
    focus.kind = ReplyKind::Focus;
    EXPECT_EQ(transcriptLine(focus),
              R"({"t":1234.567,"wall_ms":1700000000000,"kind":"focus","chat":null,"text":null})");

    TranscriptEntry paste;
    paste.steadyMicros = 5;
    paste.wallMillis = 1;
    paste.kind = ReplyKind::Paste;
    paste.chat = "张小明";
    paste.field = "message";
    paste.text = "你好\n";
    EXPECT_EQ(transcriptLine(paste), R"({"t":0.005,"wall_ms":1,"kind":"paste","chat":"张小明",)"
                                     R"("field":"message","text":"你好\u000a"})");
}

TranscriptEntry entry(ReplyKind kind, std::optional<std::string> chat, std::optional<std::string> field,
                      std::optional<std::string> text) {
    TranscriptEntry e;
    e.steadyMicros = 98765432;
    e.wallMillis = 1700000000123;
    e.kind = kind;
    e.chat = std::move(chat);
    e.field = std::move(field);
    e.text = std::move(text);
    return e;
}

TranscriptEntry fileEntry(ReplyKind kind, std::optional<std::string> field, std::optional<std::uint64_t> size) {
    TranscriptEntry e = entry(kind, "甲", std::move(field), "[文件] 海报.png");
    e.path = "C:\\用户\\海报.png";
    e.size = size;
    return e;
}

// A file's lines end in its path and its size, or null for a size that could not be read.
TEST(StandinTranscriptLine, AFilesLineEndsInItsPathAndSize) {
    TranscriptEntry send = fileEntry(ReplyKind::Send, std::nullopt, 5000000000);
    EXPECT_EQ(transcriptLine(send), R"({"t":98765.432,"wall_ms":1700000000123,"kind":"send","chat":"甲",)"
                                    R"("text":"[文件] 海报.png","path":"C:\\用户\\海报.png","size":5000000000})");
    send.size.reset();
    EXPECT_EQ(transcriptLine(send), R"({"t":98765.432,"wall_ms":1700000000123,"kind":"send","chat":"甲",)"
                                    R"("text":"[文件] 海报.png","path":"C:\\用户\\海报.png","size":null})");
}

// A byte that is not part of valid UTF-8 must not cost the reply its line: it is written as U+FFFD.
TEST(StandinTranscriptLine, ABrokenUtf8ByteIsWrittenAsTheReplacementCharacter) {
    TranscriptEntry open = entry(ReplyKind::Open, "甲", std::nullopt, "a\xff");
    EXPECT_EQ(transcriptLine(open), R"({"t":98765.432,"wall_ms":1700000000123,"kind":"open","chat":"甲",)"
                                    R"("text":"a�"})");
}

}  // namespace

// Stands outside the unnamed namespace because argument-dependent lookup searches the namespace of
// TranscriptEntry and does not follow into an unnamed one inside it.
void PrintTo(const TranscriptEntry& e, std::ostream* os) { *os << transcriptLine(e); }

namespace {

class StandinTranscriptRoundTrip : public ::testing::TestWithParam<TranscriptEntry> {};

TEST_P(StandinTranscriptRoundTrip, EveryLineWrittenReadsBackAsTheSameEntry) {
    const std::string line = transcriptLine(GetParam());
    // Comparing the rewritten line with the first one covers every value the line carries, without
    // needing an equality operator on the entry.
    EXPECT_EQ(transcriptLine(parseTranscriptLine(line)), line);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StandinTranscriptRoundTrip,
    ::testing::Values(entry(ReplyKind::Focus, std::nullopt, std::nullopt, std::nullopt),
                      entry(ReplyKind::SearchFocus, "张小明", std::nullopt, std::nullopt),
                      entry(ReplyKind::Paste, std::nullopt, "search", "李雷 😀"),
                      entry(ReplyKind::Paste, "甲", "message", std::string("\"引号\"\\\n\t\0末", 15)),
                      entry(ReplyKind::Open, "甲", std::nullopt, "甲"), entry(ReplyKind::Send, "甲", std::nullopt, ""),
                      fileEntry(ReplyKind::Paste, "message", 20480),
                      fileEntry(ReplyKind::Paste, "search", std::nullopt),
                      fileEntry(ReplyKind::Send, std::nullopt, 0)));

TEST(StandinTranscriptParser, TimesAreExactAndEscapesOfOtherWritersDecode) {
    const TranscriptEntry e =
        parseTranscriptLine(R"({"t":12.5,"wall_ms":7,"kind":"send","chat":"\u5f20","text":"\ud83d\ude00\n\/"})");
    EXPECT_EQ(e.steadyMicros, 12500);
    EXPECT_EQ(e.wallMillis, 7);
    EXPECT_EQ(e.chat, "张");
    EXPECT_EQ(e.text, "😀\n/");
}

class StandinTranscriptRefusal : public ::testing::TestWithParam<std::string> {};

TEST_P(StandinTranscriptRefusal, ALineOfAnyOtherFormFailsItsReader) {
    EXPECT_THROW(parseTranscriptLine(GetParam()), TranscriptError) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StandinTranscriptRefusal,
    ::testing::Values(R"({"t":12,"kind":"open","chat":"甲","text":""})",  // no wall_ms
                      R"({"t":1.0,"wall_ms":1,"kind":"close","chat":null,"text":null})",
                      R"({"t":1.0,"wall_ms":1,"kind":"paste","chat":null,"text":"x"})",  // no field
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","field":"message","text":"x"})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","extra":1})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","text":"y"})",
                      R"({"t":1.0001,"wall_ms":1,"kind":"focus","chat":null,"text":null})",
                      R"({"t":"1","wall_ms":1,"kind":"focus","chat":null,"text":null})",
                      R"({"t":1.0,"wall_ms":1,"kind":"focus","chat":null,"text":null} x)",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"\x"})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"\ud83d"})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x)",
                      "{\"t\":1.0,\"wall_ms\":1,\"kind\":\"send\",\"chat\":\"甲\",\"text\":\"\t\"}", "", "[]",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","path":"/a"})",  // no size
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","size":1})",     // no path
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","path":null,"size":1})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","path":"/a","size":"1"})",
                      R"({"t":1.0,"wall_ms":1,"kind":"send","chat":"甲","text":"x","path":"/a","size":1.5})",
                      R"({"t":1.0,"wall_ms":1,"kind":"open","chat":"甲","text":"x","path":"/a","size":1})"));

// Valid JSON, but not of the transcript's form: numbers are unsigned and plain, values are flat.
INSTANTIATE_TEST_SUITE_P(ValidJson, StandinTranscriptRefusal,
                         ::testing::Values(R"({"t":-1.0,"wall_ms":1,"kind":"focus","chat":null,"text":null})",
                                           R"({"t":1.0,"wall_ms":-1,"kind":"focus","chat":null,"text":null})",
                                           R"({"t":1e3,"wall_ms":1,"kind":"focus","chat":null,"text":null})",
                                           R"({"t":1.0,"wall_ms":1,"kind":"focus","chat":true,"text":null})",
                                           R"({"t":1.0,"wall_ms":1,"kind":"focus","chat":{"a":1},"text":null})",
                                           R"({"t":1.0,"wall_ms":1,"kind":"focus","chat":["a"],"text":null})",
                                           R"("focus")"));

TEST(StandinTranscriptParser, ALastLineStillBeingWrittenIsLeftForTheNextRead) {
    TranscriptEntry open = entry(ReplyKind::Open, "甲", std::nullopt, "甲");
    const std::string whole = transcriptLine(open) + "\n";
    // The 20 bytes end inside the wall_ms key and no newline follows, so parseTranscript() leaves
    // that tail out instead of throwing.
    const std::string text = whole + whole.substr(0, 20);
    ASSERT_EQ(parseTranscript(text).size(), 1u);
    EXPECT_EQ(transcriptLine(parseTranscript(text)[0]), transcriptLine(open));
    // A file that does not exist reads as no entries, not as an error.
    EXPECT_TRUE(readTranscriptFile(::testing::TempDir() + "no-such-transcript.jsonl").empty());
}

TEST(StandinTranscriptWriter, EachReplyIsOnDiskAsOneLineAtOnce) {
    const std::string path = ::testing::TempDir() + "standin_transcript_test.jsonl";
    TranscriptWriter writer(path);
    ASSERT_TRUE(writer.isOpen());

    TranscriptEntry open;
    open.kind = ReplyKind::Open;
    open.chat = "甲";
    open.text = "甲";
    writer.write(open);

    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));  // read while the writer is still open: already flushed
    // The search begins at kind, so the times in front of it are not checked.
    EXPECT_NE(line.find(R"("kind":"open","chat":"甲","text":"甲"})"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(in, line));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace pakto::standin
