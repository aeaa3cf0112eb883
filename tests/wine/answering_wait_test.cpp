// The window's thread's wait for another thread of the tool's, which may meanwhile send to the window's
// thread: a window's title read with GetWindowTextW, and the clipboard's text read while a window of
// the window's thread renders it late. A plain wait leaves that thread inside its call for good, a
// deadlock; the wait that answers sent messages lets it through, as the stop's wait does
// (process/answering_wait.h).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "answering_wait.h"
#include "hang_limit.h"
#include "test_window_class.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kTitle[] = L"Pakto主界面 – 3/200";
constexpr wchar_t kLateText[] = L"窗口线程晚些给出的文字";

std::atomic<int> renderedLate{0};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT) {
        const std::size_t bytes = sizeof kLateText;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        std::memcpy(GlobalLock(memory), kLateText, bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        ++renderedLate;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A top-level window of this thread, as the tool's is of the window's thread.
class ThisThreadsWindow {
public:
    ThisThreadsWindow() {
        registerTestWindowClass(L"PaktoAnsweringWaitTest", windowProcedure);
        window_ = CreateWindowExW(0, L"PaktoAnsweringWaitTest", kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~ThisThreadsWindow() { DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_ = nullptr;
};

// What the other thread did, once it is out of its call.
struct OtherThread {
    std::atomic<bool> done{false};
    std::wstring got;
};

// The wait the stop makes: a little at a time, answering, until the other thread is through.
bool waitAnswering(const OtherThread& other) {
    const auto limit = std::chrono::steady_clock::now() + pakto::test::kHangLimit;
    while (!other.done.load() && std::chrono::steady_clock::now() < limit) pakto::waitAnsweringSentMessages(5ms);
    return other.done.load();
}

// A plain wait, as the stop's was: the other thread is still inside its call after a second.
bool stuckThroughAPlainWait(const OtherThread& other) {
    std::this_thread::sleep_for(1s);
    return !other.done.load();
}

std::thread readTitle(HWND window, OtherThread& other) {
    return std::thread([window, &other] {
        wchar_t title[256] = {};
        const int length = GetWindowTextW(window, title, 256);
        other.got.assign(title, length > 0 ? length : 0);
        other.done.store(true);
    });
}

TEST(AnsweringWait, ATitleReadFromAnotherThreadIsAnsweredWhileTheWindowsThreadWaits) {
    ThisThreadsWindow window;
    OtherThread other;
    std::thread reader = readTitle(window.get(), other);
    EXPECT_TRUE(waitAnswering(other)) << "the reader stayed inside GetWindowTextW";
    reader.join();
    EXPECT_EQ(other.got, kTitle);
}

TEST(AnsweringWait, APlainWaitLeavesTheTitlesReaderInsideItsCall) {
    ThisThreadsWindow window;
    OtherThread other;
    std::thread reader = readTitle(window.get(), other);
    EXPECT_TRUE(stuckThroughAPlainWait(other)) << "GetWindowTextW sent nothing to this thread";
    EXPECT_TRUE(waitAnswering(other));
    reader.join();
}

// This thread's window owns the clipboard and renders its text only when asked, as Qt's does after a
// copy from the tool's own window; the other thread reads it, as the guard does.
class AnsweringWaitLateClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        renderedLate.store(0);
        ASSERT_TRUE(OpenClipboard(window_.get()));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, nullptr);
        CloseClipboard();
    }
    void TearDown() override {
        if (OpenClipboard(window_.get())) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    std::thread readClipboard(OtherThread& other) {
        return std::thread([&other] {
            for (int attempt = 0; attempt < 100 && !OpenClipboard(nullptr); ++attempt) Sleep(10);
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                    other.got = text;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
            other.done.store(true);
        });
    }
    ThisThreadsWindow window_;
};

TEST_F(AnsweringWaitLateClipboard, AReadOfTheTextIsRenderedWhileTheWindowsThreadWaits) {
    OtherThread other;
    std::thread reader = readClipboard(other);
    EXPECT_TRUE(waitAnswering(other)) << "the reader stayed inside GetClipboardData";
    reader.join();
    EXPECT_EQ(renderedLate.load(), 1);
    EXPECT_EQ(other.got, kLateText);
}

TEST_F(AnsweringWaitLateClipboard, APlainWaitLeavesTheClipboardsReaderInsideItsCall) {
    OtherThread other;
    std::thread reader = readClipboard(other);
    EXPECT_TRUE(stuckThroughAPlainWait(other)) << "GetClipboardData sent nothing to this thread";
    EXPECT_TRUE(waitAnswering(other));
    reader.join();
}

// The wait answers what is sent and runs nothing else: a message posted to the thread stays queued.
TEST(AnsweringWait, APostedMessageStaysQueued) {
    ThisThreadsWindow window;
    ASSERT_TRUE(PostMessageW(window.get(), WM_USER + 7, 0, 0));
    pakto::waitAnsweringSentMessages(50ms);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, window.get(), WM_USER + 7, WM_USER + 7, PM_REMOVE));
}

}  // namespace
