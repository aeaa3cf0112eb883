#include "windows_desktop.h"

#include <windows.h>

#include <algorithm>

#include "automation_error.h"
#include "windows_clipboard.h"
#include "windows_dpi.h"
#include "windows_failure.h"
#include "windows_foreground.h"
#include "windows_input.h"
#include "windows_utf16.h"

namespace pakto {

namespace {

// Input can only be synthesized into the desktop that receives the user's input. A locked workstation,
// the secure desktop of a UAC prompt or a service session has none this process may open.
bool inputDesktopIsOurs() {
    HDESK desk = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (!desk) return false;
    CloseDesktop(desk);
    return true;
}

}  // namespace

WindowsDesktop::~WindowsDesktop() {
    try {
        if (buttonDown_) sendLeftButton(false);
        for (auto it = keysDown_.rbegin(); it != keysDown_.rend(); ++it) sendKey(*it, false);
    } catch (...) {
        // Nothing more can be done from a destructor; the system lets go of injected keys on its own
        // once the user presses them.
    }
}

void WindowsDesktop::checkReady() {
    declarePerMonitorDpiAwareness();
    if (!GetDesktopWindow() || !inputDesktopIsOurs())
        throwWindowsFailure("当前没有可操作的交互式桌面（屏幕可能已锁定，或程序未在用户桌面上运行）");
}

void WindowsDesktop::movePointer(Point to) {
    declarePerMonitorDpiAwareness();
    sendPointerMove(to);
}

void WindowsDesktop::pressLeftButton() {
    sendLeftButton(true);
    buttonDown_ = true;
}

void WindowsDesktop::releaseLeftButton() {
    sendLeftButton(false);
    buttonDown_ = false;
}

void WindowsDesktop::pressKey(Key key) {
    sendKey(key, true);
    keysDown_.push_back(key);
}

void WindowsDesktop::releaseKey(Key key) {
    sendKey(key, false);
    forgetKey(key);
}

void WindowsDesktop::forgetKey(Key key) {
    auto it = std::find(keysDown_.rbegin(), keysDown_.rend(), key);
    if (it != keysDown_.rend()) keysDown_.erase(std::next(it).base());
}

void WindowsDesktop::setClipboardText(const std::string& utf8) { putTextOnClipboard(utf8ToUtf16(utf8)); }

void WindowsDesktop::wait(Duration d) { waits_.wait(d); }

Point WindowsDesktop::pointerPosition() {
    declarePerMonitorDpiAwareness();
    POINT p;
    if (!GetCursorPos(&p)) throwWindowsFailure("无法读取鼠标位置");
    return {p.x, p.y};
}

ScreenSize WindowsDesktop::screenSize() {
    declarePerMonitorDpiAwareness();
    const ScreenSize size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (size.width <= 0 || size.height <= 0) throwWindowsFailure("无法读取屏幕尺寸");
    return size;
}

ApplicationId WindowsDesktop::activeApplication() { return foregroundApplication(); }

ApplicationId WindowsDesktop::ownApplication() { return GetCurrentProcessId(); }

}  // namespace pakto
