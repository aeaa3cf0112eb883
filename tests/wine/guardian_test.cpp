// The guardian under Wine, with its parent alive: when the tool's end of the pipe closes, it sends the
// key-ups of what the tool told it is held, and of nothing else: a key the tool let go of and the user
// then holds stays down. Read from Windows' desktop-wide key state.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "automation_context.h"
#include "guardian_link.h"
#include "hang_limit.h"
#include "windows_desktop.h"

namespace {

// The keys of the tool's that are down: "Ctrl", "V", "button", space-separated.
std::string heldNow() {
    std::string held;
    const std::pair<int, const char*> keys[] = {{VK_CONTROL, "Ctrl"}, {'V', "V"}, {VK_LBUTTON, "button"}};
    for (const auto& [vk, name] : keys)
        if (GetAsyncKeyState(vk) < 0) held += (held.empty() ? "" : " ") + std::string(name);
    return held;
}

void pressAsTheUser(WORD vk, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

enum class Act { PressCtrl, PressV, ReleaseCtrl, ReleaseV, PressButton };

void act(pakto::HeldInput& held, Act what) {
    switch (what) {
        case Act::PressCtrl: held.press(pakto::Key::Control); break;
        case Act::PressV: held.press(pakto::Key::V); break;
        case Act::ReleaseCtrl: held.release(pakto::Key::Control); break;
        case Act::ReleaseV: held.release(pakto::Key::V); break;
        case Act::PressButton: held.pressButton(); break;
    }
}

struct Case {
    const char* name;
    std::vector<Act> tool;
    bool userHoldsCtrlAfter;
    const char* heldOnceTheGuardianEnded;
};

TEST(WindowsGuardian, LetsGoOfWhatTheToolHoldsAndOfNothingElse) {
    const Case cases[] = {
        {"a chord held", {Act::PressCtrl, Act::PressV}, false, ""},
        {"the button held", {Act::PressButton}, false, ""},
        {"a Ctrl let go, then held by the user", {Act::PressCtrl, Act::ReleaseCtrl}, true, "Ctrl"},
        {"a V let go, the Ctrl still held", {Act::PressCtrl, Act::PressV, Act::ReleaseV}, false, ""},
    };
    for (const Case& c : cases) {
        pakto::WindowsDesktop desktop;
        pakto::AutomationContext automation(desktop);
        HANDLE guardian = nullptr;
        {
            // The guardian beside this program, as the tool finds its own beside pakto.exe.
            pakto::GuardianLink link(automation.held());
            ASSERT_GT(link.process(), 0) << c.name;
            guardian = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(link.process()));
            for (Act what : c.tool) act(automation.held(), what);
            if (c.userHoldsCtrlAfter) pressAsTheUser(VK_CONTROL, true);
            // The tool's end closes here, without a word more, as a killed tool's does.
            automation.held().watch(nullptr);
        }
        ASSERT_NE(guardian, nullptr) << c.name;
        EXPECT_EQ(WaitForSingleObject(guardian, static_cast<DWORD>(pakto::test::kHangLimit.count())), WAIT_OBJECT_0);
        CloseHandle(guardian);
        EXPECT_EQ(heldNow(), c.heldOnceTheGuardianEnded) << c.name;
        pressAsTheUser(VK_CONTROL, false);
    }
}

}  // namespace
