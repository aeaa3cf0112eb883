#include "json_text.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

namespace pakto::standin {
namespace {

struct QuotingCase {
    std::string raw;
    std::string quoted;
};

void PrintTo(const QuotingCase& c, std::ostream* os)
{
    *os << c.quoted;
}

class StandinJsonQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(StandinJsonQuoting, EscapesWhatJsonRequiresAndNothingElse)
{
    EXPECT_EQ(jsonQuoted(GetParam().raw), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandinJsonQuoting,
    ::testing::Values(QuotingCase{"", R"("")"},
                      QuotingCase{"张小明", R"("张小明")"},
                      QuotingCase{R"(他说"好"\完)", R"("他说\"好\"\\完")"},
                      QuotingCase{"一\n二\t三\r", R"("一\u000a二\u0009三\u000d")"},
                      QuotingCase{std::string("a\0b\x1f", 4), R"("a\u0000b\u001f")"},
                      QuotingCase{"/\x7f", "\"/\x7f\""}));

TEST(StandinTranscriptLine, KeysComeInFixedOrderWithNullsForAbsentValues)
{
    TranscriptEntry focus;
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

TEST(StandinTranscriptWriter, EachReplyIsOnDiskAsOneLineAtOnce)
{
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
    EXPECT_NE(line.find(R"("kind":"open","chat":"甲","text":"甲"})"), std::string::npos) << line;
    EXPECT_FALSE(std::getline(in, line));
    std::remove(path.c_str());
}

}  // namespace
}  // namespace pakto::standin
