// The progress of a batch: its time left is counted down from the steps' fixed times, and reads as
// the status bar shows it.

#include <gtest/gtest.h>

#include "choreography.h"
#include "progress_text.h"
#include "send_batch.h"

namespace pakto {
namespace {

using namespace std::chrono_literals;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct Recorder : BatchListener {
    std::vector<BatchProgress> reports;
    void progressed(const BatchProgress& p) override { reports.push_back(p); }
    void served(const QString&) override {}
};

// On the virtual clock each step takes exactly its planned time, so what is used and what is left
// add up to the whole at every step; a desktop that wakes late only adds to the time used.
TEST(Progress, TheTimeLeftIsTheStepsStillToComeAtEveryStep) {
    for (const Duration late : {Duration{0}, Duration{300}}) {
        test::RecordingContext recording;
        recording.desktop.lateWakeUp = late;
        Recorder recorder;
        const Batch batch{{u("A"), u("B")}, {u("m1"), u("m2")}, false};
        runBatch(recording.automation, batch, recorder);
        ASSERT_GT(recorder.reports.size(), 40u) << "a report at every step";
        const BatchProgress& first = recorder.reports.front();
        EXPECT_EQ(first.total, 7400ms);
        EXPECT_EQ(first.left, 7400ms);
        EXPECT_EQ(first.contact, 1);
        for (const BatchProgress& p : recorder.reports) {
            if (late.count() == 0)
                EXPECT_EQ(p.elapsed + p.left, p.total);
            else
                EXPECT_GE(p.elapsed + p.left, p.total);
        }
        const BatchProgress& last = recorder.reports.back();
        EXPECT_EQ(last.left, 0ms);
        EXPECT_EQ(last.contact, 2);
        EXPECT_EQ(last.sent, 1) << "the last report comes with the last step of the last message";
        EXPECT_EQ(last.elapsed, recording.desktop.elapsed());
    }
}

TEST(Progress, ReadsAsTheStatusBarShowsIt) {
    BatchProgress p;
    p.contact = 3;
    p.contacts = 200;
    p.sent = 0;
    p.messages = 2;
    p.elapsed = 7900ms;
    p.left = 732100ms;
    EXPECT_EQ(progressLine(p, u("张小明")), u("正在发送 3/200：张小明（第 1/2 条消息） 已用 0:07 剩余 12:13"));
    p.sent = 2;
    EXPECT_EQ(progressLine(p, u("%1%2")), u("正在发送 3/200：%1%2（第 2/2 条消息） 已用 0:07 剩余 12:13"))
        << "the last message while its send goes out; a name is never read as a placeholder";
    EXPECT_EQ(titleWithProgress(u("Pakto主界面"), p), u("Pakto主界面 – 3/200"));
    EXPECT_EQ(shutdownReason(p), u("正在发送 3/200"));
    EXPECT_EQ(cutShortReason(3, 200), u("发送已停止：已发送 3/200 位联系人"));
    p.client = u("微信（WeChat.exe）");
    p.sent = 0;
    EXPECT_EQ(progressLine(p, u("张小明")),
              u("正在发送 3/200 到 微信（WeChat.exe）：张小明（第 1/2 条消息） 已用 0:07 剩余 12:13"));

    const struct {
        Duration d;
        bool up;
        const char* text;
    } clocks[] = {{0ms, true, "0:00"},
                  {1ms, true, "0:01"},
                  {999ms, false, "0:00"},
                  {59999ms, false, "0:59"},
                  {3723000ms, false, "1:02:03"}};
    for (const auto& c : clocks) EXPECT_EQ(clockText(c.d, c.up), u(c.text)) << c.d.count();
}

}  // namespace
}  // namespace pakto
