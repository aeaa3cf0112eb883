// Where the backend cannot work, the first use says why, as a platform failure that the window words
// for the user; and a connection lost later is a failure too, never an exit of the process.

#include <gmock/gmock.h>

#include <cstdlib>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation_error.h"
#include "failure_message.h"
#include "x11_desktop.h"
#include "x11_test_fixture.h"
// After GoogleTest: Xlib defines None and Bool as macros.
#include <X11/Xlib.h>

namespace pakto::test {
namespace {

using ::testing::HasSubstr;
using X11ReadinessTest = X11Test;

std::string platformFailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.kind(), FailureKind::Platform);
        return failureCause(e).toStdString();
    }
    return "(no failure)";
}

constexpr Point kSomePoint{5, 5};
constexpr KeyCheckAsk kEveryKeyCheck{true, true};

// A server of the test's own, for it to stop; DISPLAY names it.
std::unique_ptr<XvfbServer> ownServer() {
    auto server = std::make_unique<XvfbServer>();
    setenv("DISPLAY", server->display().c_str(), 1);
    return server;
}

struct Unready {
    const char* name;
    const char* variable;
    const char* value;  // nullptr: unset
    const char* sentence;
};

void PrintTo(const Unready& c, std::ostream* out) { *out << c.name; }

class UnreadyEnvironment : public X11Test, public ::testing::WithParamInterface<Unready> {};

TEST_P(UnreadyEnvironment, FirstUseFailsWithTheReason) {
    const Unready& c = GetParam();
    if (c.value) {
        setenv(c.variable, c.value, 1);
    } else {
        unsetenv(c.variable);
    }
    X11Desktop desktop;  // connects to nothing yet, so making it cannot fail
    EXPECT_THAT(platformFailureOf([&] { desktop.checkInputAndClipboard(); }), HasSubstr(c.sentence));
    EXPECT_THAT(platformFailureOf([&] { desktop.movePointer({1, 1}); }), HasSubstr(c.sentence));
}

INSTANTIATE_TEST_SUITE_P(
    X11Readiness, UnreadyEnvironment,
    ::testing::Values(
        Unready{"NoDisplay", "DISPLAY", nullptr, "DISPLAY 未设置"},
        Unready{"DisplayNowhere", "DISPLAY", ":59999", "无法连接到 X 显示服务器“:59999”"},
        Unready{"WaylandDisplay", "WAYLAND_DISPLAY", "wayland-0", "在 Wayland 下模拟的键盘和鼠标输入只能送达 X 程序"},
        Unready{"WaylandSession", "XDG_SESSION_TYPE", "wayland", "在 Wayland 下模拟的键盘和鼠标输入只能送达 X 程序"}),
    [](const ::testing::TestParamInfo<Unready>& instance) { return std::string(instance.param.name); });

TEST_F(X11ReadinessTest, ServerWithoutXtestIsRefused) {
    XvfbServer withoutXtest({"-extension", "XTEST"});
    setenv("DISPLAY", withoutXtest.display().c_str(), 1);
    X11Desktop desktop;
    EXPECT_THAT(platformFailureOf([&] { desktop.checkInputAndClipboard(); }), HasSubstr("不支持 XTEST"));
}

TEST_F(X11ReadinessTest, LostConnectionIsAFailureNotAnExit) {
    auto server = ownServer();
    X11Desktop desktop;
    desktop.checkInputAndClipboard();
    server.reset();
    EXPECT_THAT(platformFailureOf([&] { desktop.movePointer({5, 5}); }), HasSubstr("连接已断开"));
    EXPECT_THAT(platformFailureOf([&] { desktop.activeApplication(); }), HasSubstr("连接已断开"));
    EXPECT_THAT(platformFailureOf([&] { desktop.setClipboardText("x"); }), HasSubstr("连接已断开"));
}

// The readings asked for together go through XCB on the same connection: the first of them to find
// the server gone says so, and so does every call after it.
TEST_F(X11ReadinessTest, LostConnectionFoundByAReadingAskedTogetherIsAFailure) {
    const std::vector<std::pair<std::string, std::function<void(X11Desktop&)>>> readings = {
        {"activeApplication", [](X11Desktop& d) { d.activeApplication(); }},
        {"activeWindow", [](X11Desktop& d) { d.activeWindow(); }},
        {"modifiersDown", [](X11Desktop& d) { d.modifiersDown(); }},
        {"windowAt", [](X11Desktop& d) { d.windowAt(kSomePoint); }},
        {"describeWindow", [](X11Desktop& d) { d.describeWindow(1); }},
        {"pointerPosition", [](X11Desktop& d) { d.pointerPosition(); }},
        {"monitors", [](X11Desktop& d) { d.monitors(); }},
        {"clipboardText", [](X11Desktop& d) { d.clipboardText(); }},
        {"readKeyChecks", [](X11Desktop& d) { d.readKeyChecks(kEveryKeyCheck); }},
        {"escapePressedSinceLastAsked", [](X11Desktop& d) { d.escapePressedSinceLastAsked(); }},
        {"inputSinceLastAsked", [](X11Desktop& d) { d.inputSinceLastAsked(); }},
        {"codeOf", [](X11Desktop& d) { d.codeOf(Key::V); }},
        {"pressKey", [](X11Desktop& d) { d.pressKey(Key::V); }},
        {"pressLeftButton", [](X11Desktop& d) { d.pressLeftButton(); }},
    };
    for (const auto& [name, read] : readings) {
        auto server = ownServer();
        X11Desktop desktop;
        desktop.checkInputAndClipboard();
        desktop.escapePressedSinceLastAsked();
        desktop.monitors();
        server.reset();
        EXPECT_THAT(platformFailureOf([&] { read(desktop); }), HasSubstr("连接已断开")) << name;
        EXPECT_THAT(platformFailureOf([&] { desktop.movePointer({5, 5}); }), HasSubstr("连接已断开")) << name;
    }
}

// A nap that input ends ends when the server goes too, so that the wait's next look says so at once,
// not at the wait's end.
TEST_F(X11ReadinessTest, ANapThatInputEndsEndsWhenTheServerGoes) {
    auto server = ownServer();
    X11Desktop desktop;
    desktop.checkInputAndClipboard();
    desktop.escapePressedSinceLastAsked();
    ASSERT_TRUE(desktop.napAbilities().wakeAtInput);
    server.reset();
    auto nap = std::async(std::launch::async, [&] { desktop.napUntilInput(desktop.now() + std::chrono::hours(1)); });
    const bool ended = nap.wait_for(kHangLimit) == std::future_status::ready;
    if (!ended) desktop.wakeNap();
    nap.wait();
    EXPECT_TRUE(ended);
    EXPECT_THAT(platformFailureOf([&] { desktop.escapePressedSinceLastAsked(); }), HasSubstr("连接已断开"));
}

// A client that owns the clipboard and has been asked for it, as the server goes while the tool waits
// for the answer.
class SilentClipboardOwner {
public:
    explicit SilentClipboardOwner(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window, CurrentTime);
        XSync(display_, False);
    }
    // Returns once someone asked for the clipboard; the request is never answered.
    void awaitRequest() {
        XEvent event;
        do XNextEvent(display_, &event);
        while (event.type != SelectionRequest);
    }

private:
    Display* display_;  // left open: its server goes first
};

TEST_F(X11ReadinessTest, AServerGoneWhileTheClipboardIsReadIsALostConnectionNotAnEmptyClipboard) {
    auto server = ownServer();
    SilentClipboardOwner owner(server->display());
    X11Desktop desktop;
    desktop.checkInputAndClipboard();
    auto read = std::async(std::launch::async, [&] { return platformFailureOf([&] { desktop.clipboardText(); }); });
    owner.awaitRequest();
    server.reset();
    EXPECT_THAT(read.get(), HasSubstr("连接已断开"));
}

// The clipboard's own connection killed, the desktop's main one still there: the text is served by
// nobody, and a paste's read can no longer be seen. That is said, not taken for another program's
// clipboard that serves the text out of sight.
TEST_F(X11ReadinessTest, AClipboardServiceThatStoppedSaysSoWhenAskedWhetherTheClipboardIsStillOurs) {
    X11Desktop desktop;
    desktop.setClipboardText("x");
    ASSERT_TRUE(desktop.clipboardStillOurs());
    Display* other = XOpenDisplay(display().c_str());
    XKillClient(other, XGetSelectionOwner(other, XInternAtom(other, "CLIPBOARD", False)));
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_THAT(platformFailureOf([&] { desktop.setClipboardText("y"); }), HasSubstr("剪贴板服务已停止"));
    EXPECT_THAT(platformFailureOf([&] { desktop.clipboardStillOurs(); }), HasSubstr("剪贴板服务已停止"));
    EXPECT_THAT(platformFailureOf([&] { desktop.readKeyChecks({false, true}); }), HasSubstr("剪贴板服务已停止"));
}

}  // namespace
}  // namespace pakto::test
