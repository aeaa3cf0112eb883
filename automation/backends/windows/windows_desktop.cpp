#include "windows_desktop.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <utility>

#include "windows_clipboard.h"
#include "windows_failure.h"
#include "windows_input.h"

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

// Looked up at run time: the call exists from Windows 10 (1703) on, and linking it directly would keep
// the tool from starting on older systems.
using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);

bool declareWithContext() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return false;
    auto setContext = reinterpret_cast<SetContextFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    return setContext && setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

// A process that does not declare DPI awareness sees a scaled, virtual screen on a high-DPI monitor:
// (16,16) would then land on another physical pixel, and screen sizes and pointer positions would
// not match what the user sees. Declared once per process, before the first coordinate is used.
void declarePerMonitorDpiAwareness() {
    static const bool declared = [] {
        // Windows before 10 (1703) knows only system-wide awareness; failure of either call leaves
        // the process unaware, which is still correct at 100 % scaling, so it is not an error. An
        // already declared awareness (from the manifest) also makes the calls fail, harmlessly.
        if (!declareWithContext()) SetProcessDPIAware();
        return true;
    }();
    (void)declared;
}

// The shell's desktop and taskbar belong to a real process, Explorer. A click that lands on them has
// brought no application forward, and keys sent after it would go to the shell: they count as no
// window in front.
bool isShellWindow(HWND window) {
    if (window == GetShellWindow()) return true;
    wchar_t name[32];
    if (!GetClassNameW(window, name, 32)) return false;
    for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
        if (wcscmp(name, shell) == 0) return true;
    return false;
}

}  // namespace

void WindowsDesktop::checkReady() {
    declarePerMonitorDpiAwareness();
    if (!GetDesktopWindow() || !inputDesktopIsOurs())
        throwWindowsFailure("当前没有可操作的交互式桌面（屏幕可能已锁定，或程序未在用户桌面上运行）");
}

void WindowsDesktop::movePointer(Point to) {
    declarePerMonitorDpiAwareness();
    sendPointerMove(to);
}

void WindowsDesktop::pressLeftButton() { sendLeftButton(true); }
void WindowsDesktop::releaseLeftButton() { sendLeftButton(false); }
void WindowsDesktop::pressKey(Key key) { sendKey(key, true); }
void WindowsDesktop::releaseKey(Key key) { sendKey(key, false); }

HWND WindowsDesktop::clipboardOwner() {
    if (!owner_) owner_ = std::make_unique<ClipboardOwnerWindow>();
    return owner_->window();
}

void WindowsDesktop::setClipboardText(const std::string& utf8) {
    const std::wstring text = utf8ToUtf16(utf8);
    const HWND owner = clipboardOwner();
    owner_->willOffer(text);
    offerTextOnClipboard(owner, text);
    writtenSequence_ = GetClipboardSequenceNumber();
}

// Any write since, by anyone, moves the sequence number on; a program that empties the clipboard
// becomes its owner. The tool's own rendering of its text for a paste is no write of another's.
bool WindowsDesktop::clipboardStillOurs() {
    if (!owner_ || GetClipboardOwner() != owner_->window()) return false;
    const DWORD now = GetClipboardSequenceNumber();
    return now == writtenSequence_ || (owner_->sequenceAfterRender() != 0 && now == owner_->sequenceAfterRender());
}

// Windows keeps a text once rendered and serves every later read itself: only the first read is seen.
ClipboardReads WindowsDesktop::clipboardReads() {
    return {owner_ ? owner_->renderedAt() : std::nullopt, false};
}

std::optional<std::string> WindowsDesktop::clipboardText() {
    const std::optional<std::wstring> text = clipboardUnicodeText(clipboardOwner());
    if (!text) return std::nullopt;
    return utf16ToUtf8(*text);
}

ModifierSet WindowsDesktop::modifiersDown() { return pakto::modifiersDown(); }

// The first look only clears the "pressed since" bit, so an Esc from before the batch does not count.
bool WindowsDesktop::escapePressedSinceLastAsked() {
    const bool pressed = escapeDownOrTappedSinceLastCall();
    return std::exchange(escapeWatched_, true) && pressed;
}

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

// The process that owns the window getting the keyboard; 0 when no window is in the foreground (the
// secure desktop is up, or focus is changing hands) or only the shell's desktop or taskbar is.
ApplicationId WindowsDesktop::activeApplication() {
    HWND window = GetForegroundWindow();
    if (!window || isShellWindow(window)) return 0;
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid)) return 0;
    return pid;
}

ApplicationId WindowsDesktop::ownApplication() { return GetCurrentProcessId(); }

namespace {

WindowId idOf(HWND window) { return static_cast<WindowId>(reinterpret_cast<std::uintptr_t>(window)); }
HWND windowOf(WindowId id) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)); }

// The file name of the process's image ("WeChat.exe"); empty when the process cannot be opened, as a
// more privileged one cannot.
std::wstring imageNameOf(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return {};
    wchar_t path[MAX_PATH];
    DWORD size = MAX_PATH;
    std::wstring name;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) {
        name.assign(path, size);
        const std::size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos) name.erase(0, slash + 1);
    }
    CloseHandle(process);
    return name;
}

std::wstring titleOf(HWND window) {
    wchar_t title[256];
    const int length = GetWindowTextW(window, title, 256);
    return std::wstring(title, length > 0 ? length : 0);
}

}  // namespace

// The root of the foreground window: a child that took the activation (rare, but Windows allows it)
// still counts as its top-level.
WindowId WindowsDesktop::activeWindow() {
    HWND window = GetForegroundWindow();
    return window ? idOf(GetAncestor(window, GA_ROOT)) : 0;
}

WindowId WindowsDesktop::windowAt(Point p) {
    declarePerMonitorDpiAwareness();
    HWND window = WindowFromPoint(POINT{p.x, p.y});
    return window ? idOf(GetAncestor(window, GA_ROOT)) : 0;
}

WindowDescription WindowsDesktop::describeWindow(WindowId id) {
    HWND window = windowOf(id);
    DWORD pid = 0;
    if (!id || !IsWindow(window) || !GetWindowThreadProcessId(window, &pid)) return {};
    const std::optional<std::string> title = utf16ToUtf8(titleOf(window));
    const std::optional<std::string> image = utf16ToUtf8(imageNameOf(pid));
    return {pid, title.value_or(""), image.value_or(""), isShellWindow(window)};
}

}  // namespace pakto
