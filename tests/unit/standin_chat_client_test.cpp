// The stand-in client's rules, behind a window of plain fields: which keys it takes where, what reaches
// the transcript, the drafts each chat keeps, the slow open, the busy time after a send and the search
// that shows its hit late, on a virtual clock.
#include "chat_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace pakto::standin {
namespace {

using namespace std::chrono_literals;

// Fields as an edit control keeps them: a text, and either the whole of it selected or the cursor at its
// end. The keys go to the field that has the focus, as in a window.
class PlainFields : public ClientView {
public:
    struct Content {
        std::string text;
        bool selected = false;
    };

    std::optional<std::string> text(Field field) const override { return fields_.at(field).text; }
    void setText(Field field, const std::string& text) override { fields_[field] = {text, false}; }
    void selectAll(Field field) override { fields_[field].selected = true; }
    void replaceSelection(Field field, const std::string& text) override {
        Content& content = fields_[field];
        content.text = content.selected ? text : content.text + text;
        content.selected = false;
    }
    void focus(Field field) override { focused = field; }
    std::optional<std::string> clipboardText() override {
        std::optional<std::string> now = "";
        for (const auto& [from, text] : clipboard) {
            if (from <= clock) now = text;
        }
        return now;
    }
    std::vector<std::string> clipboardFiles() override { return files; }
    std::chrono::milliseconds now() const override { return clock; }
    void stayBusy(std::chrono::milliseconds busy) override { clock += busy; }
    void chatsChanged() override {}

    const std::string& shown(Field field) { return fields_[field].text; }
    void type(Field field, const std::string& text) { fields_[field].text += text; }

    std::optional<Field> focused;
    std::chrono::milliseconds clock{0};
    // From when on the clipboard holds which text; nothing: text that is not valid Unicode.
    std::vector<std::pair<std::chrono::milliseconds, std::optional<std::string>>> clipboard;
    // The files the clipboard offers beside its text.
    std::vector<std::string> files;

private:
    std::map<Field, Content> fields_{{Field::Search, {}}, {Field::Message, {}}};
};

struct Reply {
    std::chrono::milliseconds at;
    std::string line;
};

std::string describe(const TranscriptEntry& entry) {
    std::string line = std::string(replyKindName(entry.kind)) + " @" + entry.chat.value_or("-");
    if (entry.field) line += " " + *entry.field;
    if (entry.text) line += " " + *entry.text;
    if (entry.path) line += " <" + *entry.path + " " + (entry.size ? std::to_string(*entry.size) : "null") + ">";
    return line;
}

class StandinClient : public ::testing::Test {
protected:
    // Each key is handled at the clock's time, in the field with the focus; the clipboard says what it
    // holds before the key.
    bool press(ClientKey key, std::optional<std::string> clipboard = std::nullopt) {
        if (clipboard) view.clipboard.push_back({view.clock, *clipboard});
        return client.key(key, view.focused);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const Reply& reply : replies) out.push_back(reply.line);
        return out;
    }
    // The tool's turn for one contact.
    void serve(const std::string& name, const std::string& message) {
        press(ClientKey::Find);
        press(ClientKey::SelectAll);
        press(ClientKey::Paste, name);
        press(ClientKey::Enter);
        press(ClientKey::SelectAll);
        press(ClientKey::Paste, message);
        press(ClientKey::ControlEnter);
    }

    PlainFields view;
    std::vector<Reply> replies;
    ChatClient client{view, [this](TranscriptEntry entry) { replies.push_back({view.clock, describe(entry)}); }};
};

// A key, and what the clipboard holds from then on: "" leaves it as it is, kNotUnicode puts there a text
// that is not valid Unicode.
struct Press {
    ClientKey key;
    std::string clipboard;
};
constexpr const char* kNotUnicode = "(not Unicode)";

struct KeyCase {
    const char* name;
    std::vector<Press> keys;
    std::vector<std::string> transcript;
};

TEST(StandinClientKeys, AnswersEachKeyWhereItLands) {
    const std::string keep;
    const KeyCase table[] = {
        {"a contact's turn",
         {{ClientKey::Find, keep},
          {ClientKey::Paste, "张小明"},
          {ClientKey::Enter, keep},
          {ClientKey::Paste, "你好\n再见"},
          {ClientKey::ControlEnter, keep}},
         {"search-focus @-", "paste @- search 张小明", "open @张小明 张小明", "paste @张小明 message 你好\n再见",
          "send @张小明 你好\n再见"}},
        {"keys outside both fields, but Find",
         {{ClientKey::Paste, "甲"}, {ClientKey::Enter, keep}, {ClientKey::ControlEnter, keep}},
         {}},
        {"an empty search opens nothing, and Ctrl+Enter with no chat sends nothing",
         {{ClientKey::Find, keep}, {ClientKey::Enter, keep}, {ClientKey::ControlEnter, keep}},
         {"search-focus @-"}},
        {"only a bare Enter opens",
         {{ClientKey::Find, keep},
          {ClientKey::Paste, "甲"},
          {ClientKey::ControlEnter, keep},
          {ClientKey::OtherEnter, keep}},
         {"search-focus @-", "paste @- search 甲"}},
        {"a pasted name replaces what Find selected",
         {{ClientKey::Find, keep},
          {ClientKey::Paste, "甲"},
          {ClientKey::Find, keep},
          {ClientKey::Paste, "乙"},
          {ClientKey::Enter, keep}},
         {"search-focus @-", "paste @- search 甲", "search-focus @-", "paste @- search 乙", "open @乙 乙"}},
        {"an empty input sends nothing",
         {{ClientKey::Find, keep}, {ClientKey::Paste, "甲"}, {ClientKey::Enter, keep}, {ClientKey::ControlEnter, keep}},
         {"search-focus @-", "paste @- search 甲", "open @甲 甲"}},
        {"a clipboard text that is not Unicode goes into no field",
         {{ClientKey::Find, keep}, {ClientKey::Paste, kNotUnicode}},
         {"search-focus @-", "paste @- search"}},
    };
    for (const KeyCase& c : table) {
        PlainFields fields;
        std::vector<std::string> transcript;
        ChatClient one(fields, [&](TranscriptEntry entry) { transcript.push_back(describe(entry)); });
        for (const Press& press : c.keys) {
            if (press.clipboard == kNotUnicode) {
                fields.clipboard.push_back({fields.clock, std::nullopt});
            } else if (!press.clipboard.empty()) {
                fields.clipboard.push_back({fields.clock, press.clipboard});
            }
            one.key(press.key, fields.focused);
        }
        EXPECT_EQ(transcript, c.transcript) << c.name;
    }
}

TEST_F(StandinClient, TakesTheKeysItAnswersAndLeavesTheFieldsTheirOwn) {
    EXPECT_FALSE(press(ClientKey::SelectAll)) << "outside both fields";
    EXPECT_TRUE(press(ClientKey::Find));
    EXPECT_TRUE(press(ClientKey::OtherEnter)) << "in the search, every Enter is the client's";
    press(ClientKey::Paste, "甲");
    EXPECT_TRUE(press(ClientKey::Enter));
    ASSERT_EQ(view.focused, Field::Message);
    EXPECT_FALSE(press(ClientKey::Enter)) << "a new line in the input";
    EXPECT_FALSE(press(ClientKey::OtherEnter));
    EXPECT_TRUE(press(ClientKey::ControlEnter));
    EXPECT_FALSE(client.hasSent()) << "nothing was typed";
    view.type(Field::Message, "一");
    EXPECT_TRUE(press(ClientKey::ControlEnter));
    EXPECT_TRUE(client.hasSent());
}

TEST_F(StandinClient, EachChatKeepsItsOwnDraft) {
    press(ClientKey::Find);
    press(ClientKey::Paste, "甲");
    press(ClientKey::Enter);
    press(ClientKey::Paste, "给甲的草稿");  // not sent

    serve("乙", "给乙");
    EXPECT_EQ(view.shown(Field::Message), "");
    press(ClientKey::Find);
    press(ClientKey::Paste, "甲");
    press(ClientKey::Enter);
    EXPECT_EQ(view.shown(Field::Message), "给甲的草稿");
    EXPECT_EQ(view.shown(Field::Search), "");

    ASSERT_EQ(client.chats().chats().size(), 2u);
    EXPECT_EQ(client.chats().chats()[0].messages, std::vector<std::string>{});
    EXPECT_EQ(client.chats().chats()[1].messages, std::vector<std::string>{"给乙"});
    EXPECT_EQ(lines().back(), "open @甲 甲");
}

TEST_F(StandinClient, ASlowOpenKeepsTheClientBusyBeforeTheChatIsOpen) {
    client.setSlowOpen(800ms);
    press(ClientKey::Find);
    press(ClientKey::Paste, "甲");
    // The tool puts the message on the clipboard while the client is still busy opening.
    view.clipboard.push_back({300ms, std::string("消息")});
    press(ClientKey::Enter);
    press(ClientKey::Paste);
    press(ClientKey::ControlEnter);

    ASSERT_EQ(replies.size(), 5u);
    EXPECT_EQ(replies[1].at, 0ms);
    EXPECT_EQ(replies[2].line, "open @甲 甲");
    EXPECT_EQ(replies[2].at, 800ms);
    EXPECT_EQ(replies[3].line, "paste @甲 message 消息") << "the paste read the clipboard when it was handled";
    EXPECT_EQ(replies[4].line, "send @甲 消息");
}

TEST_F(StandinClient, AfterEachSendTheClientIsBusyAndHandlesTheNextKeysLater) {
    client.setBusyAfterSend(2500ms);
    serve("甲", "一");
    EXPECT_EQ(view.clock, 2500ms) << "the send's busy time";
    serve("乙", "二");
    ASSERT_EQ(replies.size(), 10u);
    EXPECT_EQ(replies[4].line, "send @甲 一");
    EXPECT_EQ(replies[4].at, 0ms);
    EXPECT_EQ(replies[5].line, "search-focus @甲");
    EXPECT_EQ(replies[5].at, 2500ms) << "the next key waited in the queue";
    EXPECT_EQ(replies[9].line, "send @乙 二");
    EXPECT_EQ(view.clock, 5000ms);
}

// A key handled `after` ms after the one before it, and what the clipboard holds from then on.
struct TimedPress {
    std::chrono::milliseconds after;
    ClientKey key;
    std::string clipboard;
};

struct SearchDelayCase {
    const char* name;
    std::vector<TimedPress> keys;
    std::vector<std::string> transcript;
};

// The search shows its hit 150 ms after a paste changed its text; Enter or Ctrl+Enter opens the hit shown.
TEST(StandinClientSearch, EnterOpensTheHitShownWhenItIsHandledOrNothing) {
    const std::string keep;
    const SearchDelayCase table[] = {
        {"Enter 0.2 s after the paste opens the hit",
         {{0ms, ClientKey::Find, keep}, {0ms, ClientKey::Paste, "乙二"}, {200ms, ClientKey::Enter, keep}},
         {"search-focus @-", "paste @- search 乙二", "open @乙二 乙二"}},
        {"Enter 0.15 s after the paste: the hit has just shown",
         {{0ms, ClientKey::Find, keep}, {0ms, ClientKey::Paste, "乙二"}, {150ms, ClientKey::Enter, keep}},
         {"search-focus @-", "paste @- search 乙二", "open @乙二 乙二"}},
        {"Enter 0.1 s after the paste opens nothing",
         {{0ms, ClientKey::Find, keep}, {0ms, ClientKey::Paste, "乙二"}, {100ms, ClientKey::Enter, keep}},
         {"search-focus @-", "paste @- search 乙二"}},
        {"a new paste hides the hit of the text before it",
         {{0ms, ClientKey::Find, keep},
          {0ms, ClientKey::Paste, "甲一"},
          {500ms, ClientKey::Paste, "乙二"},
          {10ms, ClientKey::Enter, keep}},
         {"search-focus @-", "paste @- search 甲一", "paste @- search 乙二"}},
        // A burst of queued keys, as a busy client handles them: the Enter comes before the hit, and the
        // message pasted after it becomes the search, whose hit Ctrl+Enter opens; the next message goes
        // into that chat.
        {"a burst turns a message into a search",
         {{0ms, ClientKey::Find, keep},
          {0ms, ClientKey::SelectAll, keep},
          {0ms, ClientKey::Paste, "乙二"},
          {5ms, ClientKey::Enter, keep},
          {150ms, ClientKey::SelectAll, keep},
          {0ms, ClientKey::Paste, "一"},
          {200ms, ClientKey::ControlEnter, keep},
          {150ms, ClientKey::SelectAll, keep},
          {0ms, ClientKey::Paste, "二"},
          {200ms, ClientKey::ControlEnter, keep}},
         {"search-focus @-", "paste @- search 乙二", "paste @- search 一", "open @一 一", "paste @一 message 二",
          "send @一 二"}},
    };
    for (const SearchDelayCase& c : table) {
        PlainFields fields;
        std::vector<std::string> transcript;
        ChatClient one(fields, [&](TranscriptEntry entry) { transcript.push_back(describe(entry)); });
        one.setSearchDelay(150ms);
        for (const TimedPress& press : c.keys) {
            fields.clock += press.after;
            if (!press.clipboard.empty()) fields.clipboard.push_back({fields.clock, press.clipboard});
            one.key(press.key, fields.focused);
        }
        EXPECT_EQ(transcript, c.transcript) << c.name;
    }
}

// A key, with what the clipboard offers before it: a text, and files beside it (they go instead).
struct FilePress {
    ClientKey key;
    std::string clipboard;
    std::vector<std::string> files;
};

struct FileCase {
    const char* name;
    std::vector<FilePress> keys;
    std::vector<std::string> transcript;
};

// Two small files, and a path where there is none.
class PastedFiles : public ::testing::Test {
protected:
    PastedFiles() {
        std::filesystem::create_directories(std::filesystem::u8path(folder));
        std::ofstream(std::filesystem::u8path(poster), std::ios::binary) << "png";
        std::ofstream(std::filesystem::u8path(list), std::ios::binary) << "list\n";
    }
    ~PastedFiles() override { std::filesystem::remove_all(std::filesystem::u8path(folder)); }

    const std::string folder = (std::filesystem::temp_directory_path() / "pakto 附件").u8string() +
                               std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    const std::string poster = folder + "/海报.png";
    const std::string list = folder + "/名单 1.txt";
    const std::string missing = folder + "/不存在.png";
};

// A pasted file sits in the input as its mark and goes out as a message of its own, as in the real client.
TEST_F(PastedFiles, GoIntoTheInputAsTheirMarksAndOutAsMessagesOfTheirOwn) {
    const std::string p = "<" + poster + " 3>";
    const std::string l = "<" + list + " 5>";
    const std::vector<FilePress> open = {
        {ClientKey::Find, "", {}}, {ClientKey::Paste, "甲", {}}, {ClientKey::Enter, "", {}}};
    auto after = [&](std::vector<FilePress> keys) {
        keys.insert(keys.begin(), open.begin(), open.end());
        return keys;
    };
    const std::vector<std::string> opened = {"search-focus @-", "paste @- search 甲", "open @甲 甲"};
    auto followedBy = [&](std::vector<std::string> lines) {
        lines.insert(lines.begin(), opened.begin(), opened.end());
        return lines;
    };
    const FileCase table[] = {
        {"a file goes instead of the text beside it",
         after({{ClientKey::Paste, "海报.png", {poster}}, {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message [文件] 海报.png " + p, "send @甲 [文件] 海报.png " + p})},
        {"text before a file: two messages, in the order they stand",
         after({{ClientKey::Paste, "你好\n请看", {}},
                {ClientKey::Paste, "", {poster}},
                {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message 你好\n请看", "paste @甲 message [文件] 海报.png " + p, "send @甲 你好\n请看",
                     "send @甲 [文件] 海报.png " + p})},
        {"two files at once: a paste line and a message each",
         after({{ClientKey::Paste, "", {poster, list}}, {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message [文件] 海报.png " + p, "paste @甲 message [文件] 名单 1.txt " + l,
                     "send @甲 [文件] 海报.png " + p, "send @甲 [文件] 名单 1.txt " + l})},
        {"a file pasted over is not sent",
         after({{ClientKey::Paste, "", {poster}},
                {ClientKey::SelectAll, "", {}},
                {ClientKey::Paste, "文字", {}},
                {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message [文件] 海报.png " + p, "paste @甲 message 文字", "send @甲 文字"})},
        {"a file that cannot be read has no size",
         after({{ClientKey::Paste, "", {missing}}, {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message [文件] 不存在.png <" + missing + " null>",
                     "send @甲 [文件] 不存在.png <" + missing + " null>"})},
        {"the search takes no file: nothing goes in, nothing opens",
         {{ClientKey::Find, "", {}}, {ClientKey::Paste, "甲", {poster}}, {ClientKey::Enter, "", {}}},
         {"search-focus @-", "paste @- search  " + p}},
        {"a file stays in its chat's draft",
         after({{ClientKey::Paste, "", {poster}},
                {ClientKey::Find, "", {}},
                {ClientKey::Paste, "乙", {}},
                {ClientKey::Enter, "", {}},
                {ClientKey::Find, "", {}},
                {ClientKey::Paste, "甲", {}},
                {ClientKey::Enter, "", {}},
                {ClientKey::ControlEnter, "", {}}}),
         followedBy({"paste @甲 message [文件] 海报.png " + p, "search-focus @甲", "paste @甲 search 乙", "open @乙 乙",
                     "search-focus @乙", "paste @乙 search 甲", "open @甲 甲", "send @甲 [文件] 海报.png " + p})},
    };
    for (const FileCase& c : table) {
        PlainFields fields;
        std::vector<std::string> transcript;
        ChatClient one(fields, [&](TranscriptEntry entry) { transcript.push_back(describe(entry)); });
        for (const FilePress& press : c.keys) {
            if (!press.clipboard.empty()) fields.clipboard.push_back({fields.clock, press.clipboard});
            fields.files = press.files;
            one.key(press.key, fields.focused);
        }
        EXPECT_EQ(transcript, c.transcript) << c.name;
        EXPECT_EQ(fields.shown(Field::Message), "") << c.name << ": what was sent left the input";
    }
}

}  // namespace
}  // namespace pakto::standin
