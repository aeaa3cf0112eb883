// A busy client reads the clipboard only when it gets to the Ctrl+V. The executor holds the batch until
// the text pasted last has been read, so the next text never reaches the clipboard before that; a read
// that does not come stops the batch before the next key. All on the recording desktop's virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "automation_error.h"
#include "choreography.h"
#include "myfuction.h"
#include "progress_text.h"
#include "recording_desktop.h"
#include "send_batch.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;
using test::concat;
using test::forwardAndSearch;
using test::render;
using test::sendMessage;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

const Batch kOneContact{{u("甲一")}, {u("一"), u("二")}, false};

std::vector<std::string> textsRead(RecordingDesktop& desktop) {
    std::vector<std::string> texts;
    for (const auto& read : desktop.clipboardReadsDone()) texts.push_back(read.text);
    return texts;
}

std::optional<BatchStopped> stopOf(const Batch& batch, BatchListener& listener, const StopRequest* stop = nullptr) {
    try {
        runBatch(batch, listener, stop);
    } catch (const BatchStopped& stopped) {
        return stopped;
    }
    return std::nullopt;
}

struct Reports : BatchListener {
    std::vector<BatchProgress> progress;
    QStringList served_;
    void progressed(const BatchProgress& p) override { progress.push_back(p); }
    void served(const QString& line) override { served_ << line; }
};

// The client takes every paste 1.5 s after its V went down. The search's text is read at 3.2 s; the
// first message's steps then start from there, each as long as on a prompt client, and so on.
TEST(PasteRead, ALateReadHoldsTheBatchAndEveryLaterWaitCountsFromTheRead) {
    const struct {
        const char* name;
        bool managerReadsEveryText;  // a clipboard manager reads each text as soon as it is on offer
    } cases[] = {{"the client alone", false}, {"a clipboard manager's reads before the Ctrl+V do not count", true}};
    for (const auto& c : cases) {
        test::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        desktop.pasteReadDelay = 1500ms;
        if (c.managerReadsEveryText)
            desktop.beforeEvent = [&](const std::string& what) {
                if (what.rfind("clipboard ", 0) == 0) desktop.readClipboardAt(desktop.elapsed() + 1ms);
            };
        Reports reports;
        EXPECT_FALSE(stopOf(kOneContact, reports)) << c.name;
        EXPECT_EQ(render(desktop.events()),
                  concat({forwardAndSearch(0, "甲一"), sendMessage(3.2, "一"), sendMessage(5.1, "二")}))
            << c.name;
        EXPECT_EQ(desktop.elapsed(), 7000ms) << c.name << ": the last paste is read at 5.5 s + 1.5 s";
        // With the manager, its read of each text comes first, then the client's.
        const std::vector<std::string> reads = textsRead(desktop);
        std::vector<std::string> clientReads;
        const std::size_t step = c.managerReadsEveryText ? 2 : 1;
        for (std::size_t i = step - 1; i < reads.size(); i += step) clientReads.push_back(reads[i]);
        EXPECT_EQ(clientReads, (std::vector<std::string>{"甲一", "一", "二"})) << c.name;
        EXPECT_EQ(reports.served_, QStringList{u("成功发送消息给甲一.")}) << c.name;
    }
}

// What this wait prevents: the same busy client, with the steps run as they were before it, searches
// for the first message instead of the contact and pastes the wrong messages.
TEST(PasteRead, WithoutTheWaitABusyClientReadsTheNextText) {
    test::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.pasteReadDelay = 1500ms;
    auto withoutWait = [](Steps steps) {
        steps.erase(std::remove_if(steps.begin(), steps.end(),
                                   [](const Step& s) { return std::holds_alternative<AwaitPasteRead>(s); }),
                    steps.end());
        return steps;
    };
    StepExecutor& executor = bound.automation.executor();
    executor.run(myfuction::steps::return_wechat_window());
    executor.run(withoutWait(myfuction::steps::wechat_search("甲一")));
    for (const char* message : {"一", "二", "三"}) executor.run(withoutWait(myfuction::steps::wechat_send(message)));
    desktop.spend(10s);
    EXPECT_EQ(textsRead(desktop), (std::vector<std::string>{"一", "二", "三", "三"}));
}

struct NeverReadCase {
    const char* name;
    int readsBefore;  // pastes the client still takes before it stops reading
    const char* unread;
    int served;
    const char* lastEvent;  // what reached the client last
};

// Nothing is typed after the paste that was not taken: the stop comes 10 s after its Ctrl+V, before
// the next key, with the text the client did not take.
TEST(PasteRead, NoReadWithinTenSecondsStopsTheBatchBeforeTheNextKey) {
    const NeverReadCase cases[] = {
        {"the contact's search", 0, "甲一", 0, "up Enter"},
        {"the second message", 2, "二", 0, "up Ctrl"},
    };
    for (const auto& c : cases) {
        test::BoundRecorder bound;
        RecordingDesktop& desktop = bound.desktop;
        Duration lastPasteAt{0};
        desktop.beforeEvent = [&, pastes = 0](const std::string& what) mutable {
            if (what != "down V") return;
            if (pastes++ == c.readsBefore) desktop.pasteReadDelay.reset();
            lastPasteAt = desktop.elapsed();
        };
        Reports reports;
        const auto stop = stopOf({{u("甲一"), u("乙二")}, {u("一"), u("二")}, false}, reports);
        ASSERT_TRUE(stop) << c.name << ": batch ran through";
        EXPECT_EQ(stop->kind(), FailureKind::PasteNotRead) << c.name;
        EXPECT_EQ(stop->unreadText(), c.unread) << c.name;
        EXPECT_EQ(stop->interrupted(), u("甲一")) << c.name;
        EXPECT_EQ(stop->served(), c.served) << c.name;
        EXPECT_EQ(desktop.events().back().what, c.lastEvent) << c.name;
        EXPECT_EQ(desktop.elapsed(), lastPasteAt + kPasteReadLimit) << c.name;
        EXPECT_TRUE(desktop.held().empty()) << c.name;
    }
}

// Where the client's read cannot be seen, the batch goes on at its fixed pace as on a prompt client.
TEST(PasteRead, AReadOutOfSightLetsTheBatchGoOnAtItsPace) {
    const struct {
        const char* name;
        std::function<void(RecordingDesktop&)> arrange;
    } cases[] = {
        {"Windows renders the text once, for a program that read it before the Ctrl+V",
         [](RecordingDesktop& d) {
             d.seesOnlyFirstRead = true;
             d.pasteReadDelay = 1500ms;
             d.beforeEvent = [&d](const std::string& what) {
                 if (what.rfind("clipboard ", 0) == 0) d.readClipboardAt(d.elapsed() + 1ms);
             };
         }},
        {"a clipboard manager took the clipboard over with the same text",
         [](RecordingDesktop& d) {
             d.pasteReadDelay.reset();
             d.beforeEvent = [&d](const std::string& what) {
                 if (what == "up V") d.takeClipboard(d.clipboard());
             };
         }},
    };
    for (const auto& c : cases) {
        test::BoundRecorder bound;
        c.arrange(bound.desktop);
        Reports reports;
        EXPECT_FALSE(stopOf(kOneContact, reports)) << c.name;
        EXPECT_EQ(render(bound.desktop.events()),
                  concat({forwardAndSearch(0, "甲一"), sendMessage(2.1, "一"), sendMessage(2.9, "二")}))
            << c.name;
    }
}

// While the batch waits, the window hears of it four times a second: the time used runs on, the time
// left stays, and the status bar says what the batch waits for.
TEST(PasteRead, TheWaitIsShownWithTheTimeUsedRunningAndTheTimeLeftHeld) {
    test::BoundRecorder bound;
    bound.desktop.pasteReadDelay = 1500ms;
    Reports reports;
    EXPECT_FALSE(stopOf(kOneContact, reports));
    std::vector<BatchProgress> waiting;
    for (const auto& p : reports.progress)
        if (p.waitingForPasteRead) waiting.push_back(p);
    ASSERT_GE(waiting.size(), 3u * 4) << "three waits of about a second each";
    const BatchProgress& first = waiting.front();
    EXPECT_EQ(first.elapsed, 2100ms) << "the search's wait begins after its Enter";
    EXPECT_EQ(first.left, 1600ms);
    EXPECT_EQ(waiting.at(1).elapsed, 2350ms);
    EXPECT_EQ(waiting.at(1).left, 1600ms);
    const QString line = progressLine(waiting.at(1), u("甲一"));
    EXPECT_EQ(line, u("等待微信读取粘贴的文字…… 1/1：甲一 已用 0:02 剩余 0:02"));
    EXPECT_FALSE(reports.progress.back().waitingForPasteRead);
    EXPECT_EQ(reports.progress.back().left, 0ms);
}

// A stop asked for during the wait ends it at once; the message whose Ctrl+Enter went out counts.
TEST(PasteRead, AStopDuringTheWaitComesAtOnceAndCountsTheMessageSent) {
    test::BoundRecorder bound;
    RecordingDesktop& desktop = bound.desktop;
    desktop.pasteReadDelay = 1500ms;
    desktop.duringWait = [&] {
        if (desktop.elapsed() == 4500ms) desktop.tapEscape();  // while the first message waits for its read
    };
    Reports reports;
    const auto stop = stopOf(kOneContact, reports);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->kind(), FailureKind::UserStop);
    EXPECT_EQ(stop->sentOfInterrupted(), 1);
    EXPECT_EQ(desktop.elapsed(), 4505ms) << "the next look ends the wait";
    EXPECT_EQ(desktop.events().back().what, "up Ctrl") << "nothing after the first message's Ctrl+Enter";
}

}  // namespace
}  // namespace pakto
