// The codes a dying process releases (HeldCodes, kept by HeldInput) and the messages that tell the
// guardian of them: a code is on the record from before its press until after its release, a failed
// press leaves none, a sealed record lets nothing more be pressed, and a guardian that reads slowly or
// in pieces still ends with the last whole state.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "automation_error.h"
#include "choreography.h"
#include "held_message.h"
#include "myfuction.h"
#include "recording_desktop.h"
#include "stop_fixture.h"

namespace pakto::test {
namespace {

// The recording desktop's codes: a key's place in Key counted from 1 (Ctrl 1, V 4), the button 256.
std::string shown(const HeldCodes& codes) {
    HeldCodes::Snapshot held{};
    const std::size_t count = codes.read(held);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += (i ? " " : "") + std::to_string(held[i]);
    return text;
}

struct Told : HeldWatcher {
    void heldChanged(const HeldCodes& codes) noexcept override { states.push_back(shown(codes)); }
    std::vector<std::string> states;
};

using Seen = std::vector<std::pair<std::string, std::string>>;

TEST(HeldCodes, EachCodeIsOnTheRecordFromBeforeItsPressToAfterItsRelease) {
    test::RecordingContext recording;
    HeldInput& held = recording.automation.held();
    Told told;
    held.watch(&told);
    Seen seen;
    recording.desktop.beforeEvent = [&](const std::string& what) { seen.push_back({what, shown(held.codes())}); };
    held.press(Key::Control);
    held.press(Key::V);
    held.release(Key::V);
    held.release(Key::Control);
    held.pressButton();
    held.releaseButton();

    EXPECT_EQ(seen, (Seen{{"down Ctrl", "1"},
                          {"down V", "1 4"},
                          {"up V", "1 4"},
                          {"up Ctrl", "1"},
                          {"button down", "256"},
                          {"button up", "256"}}));
    EXPECT_EQ(told.states, (std::vector<std::string>{"1", "1 4", "1", "", "256", ""}));
    EXPECT_EQ(shown(held.codes()), "");
}

TEST(HeldCodes, AFailureAtAnyEventOfABatchLeavesNoCode) {
    for (std::size_t failAt = 0; failAt < 40; ++failAt) {
        test::RecordingContext recording;
        std::size_t seen = 0;
        recording.desktop.beforeEvent = [&](const std::string&) {
            if (seen++ == failAt) throw AutomationError::platform(PlatformReason::ConnectionLost, "X");
        };
        QStringList log;
        ASSERT_TRUE(stopOf(recording.automation, kBatch, log)) << "event " << failAt;
        EXPECT_EQ(shown(recording.automation.held().codes()), "") << "event " << failAt;
    }
}

TEST(HeldCodes, APressThatFailsIsNotOnTheRecord) {
    test::RecordingContext recording;
    HeldInput& held = recording.automation.held();
    held.press(Key::Control);
    recording.desktop.beforeEvent = [](const std::string& what) {
        if (what == "down V") throw AutomationError::platform(PlatformReason::ConnectionLost, "X");
    };
    EXPECT_THROW(held.press(Key::V), AutomationError);
    EXPECT_EQ(shown(held.codes()), "1");
    held.releaseAll();
    EXPECT_EQ(shown(held.codes()), "");
}

TEST(HeldCodes, OnceSealedNothingMoreIsPressedAndReleasesStillGo) {
    test::RecordingContext recording;
    HeldInput& held = recording.automation.held();
    held.press(Key::Control);
    held.codes().seal();
    held.press(Key::V);
    held.pressButton();
    held.release(Key::V);
    held.releaseAll();
    std::vector<std::string> events;
    for (const RecordedEvent& event : recording.desktop.events()) events.push_back(event.what);
    EXPECT_EQ(events, (std::vector<std::string>{"down Ctrl", "up V", "up Ctrl"}));
    EXPECT_EQ(shown(held.codes()), "");
}

TEST(HeldCodes, SlotsAreTakenFirstFreeFirstAndAFullRecordKeepsNoMore) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, InputCode>> steps;  // '+' adds, '-' removes
        const char* held;
    };
    const Case cases[] = {
        {"two", {{'+', 7}, {'+', 9}}, "7 9"},
        {"a freed slot is taken again", {{'+', 7}, {'+', 9}, {'-', 7}, {'+', 11}}, "11 9"},
        {"the last of the same code goes", {{'+', 7}, {'+', 9}, {'+', 7}, {'-', 7}}, "7 9"},
        {"one not held changes nothing", {{'+', 7}, {'-', 8}}, "7"},
        {"nine into eight",
         {{'+', 1}, {'+', 2}, {'+', 3}, {'+', 4}, {'+', 5}, {'+', 6}, {'+', 7}, {'+', 8}, {'+', 9}},
         "1 2 3 4 5 6 7 8"},
    };
    for (const Case& c : cases) {
        HeldCodes codes;
        for (const auto& [op, code] : c.steps) op == '+' ? codes.add(code) : codes.remove(code);
        EXPECT_EQ(shown(codes), c.held) << c.name;
    }
}

HeldMessage messageHolding(std::vector<InputCode> codes) {
    HeldMessage message;
    message.count = static_cast<std::uint32_t>(codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) message.codes[i] = codes[i];
    return message;
}

// A pipe of `room` bytes that the guardian empties when told.
struct SlowPipe {
    std::string bytes;
    std::size_t room = 0;
    bool gone = false;
    long write(const char* data, std::size_t size) {
        if (gone) return -1;
        const std::size_t went = std::min(size, room - bytes.size());
        bytes.append(data, went);
        return static_cast<long>(went);
    }
};

TEST(HeldMessage, AGuardianReadingInPiecesEndsWithTheLastWholeState) {
    SlowPipe pipe;
    pipe.room = 50;  // one message and part of the next
    HeldMessageWriter writer;
    auto write = [&](const char* data, std::size_t size) { return pipe.write(data, size); };
    HeldMessageReader reader;
    auto readAll = [&] {
        for (char byte : pipe.bytes) reader.take(&byte, 1);
        pipe.bytes.clear();
    };

    // A message is 36 bytes.
    EXPECT_EQ(writer.send(messageHolding({37}), write), HeldMessageWriter::Sent::All);
    EXPECT_EQ(writer.send(messageHolding({37, 55}), write), HeldMessageWriter::Sent::Later) << "14 bytes went";
    EXPECT_EQ(writer.send(messageHolding({37}), write), HeldMessageWriter::Sent::Later) << "none went, dropped";
    readAll();
    EXPECT_EQ(reader.held().count, 1u) << "the first; of the second only a part";
    EXPECT_EQ(writer.send(messageHolding({}), write), HeldMessageWriter::Sent::Later) << "22 + 28 bytes went";
    readAll();
    EXPECT_EQ(reader.held().count, 2u) << "the second, whole";
    EXPECT_EQ(reader.held().codes[1], 55u);
    EXPECT_EQ(writer.send(messageHolding({}), write), HeldMessageWriter::Sent::All) << "8 + 36 bytes went";
    readAll();
    EXPECT_EQ(reader.held().count, 0u);
    pipe.gone = true;
    EXPECT_EQ(writer.send(messageHolding({37}), write), HeldMessageWriter::Sent::Gone);
}

TEST(HeldMessage, AMessageOfMoreThanTheSlotsIsNotBelieved) {
    HeldMessageReader reader;
    const HeldMessage good = messageHolding({37, 55});
    reader.take(reinterpret_cast<const char*>(&good), sizeof good);
    HeldMessage bad = messageHolding({1});
    bad.count = 99;
    reader.take(reinterpret_cast<const char*>(&bad), sizeof bad);
    EXPECT_EQ(reader.held().count, 2u);
    EXPECT_EQ(reader.held().codes[1], 55u);
}

}  // namespace
}  // namespace pakto::test
