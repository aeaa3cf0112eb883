#include "windows_desktop.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "file_check.h"
#include "line_breaks.h"
#include "windows_clipboard.h"
#include "windows_clipboard_file.h"
#include "windows_display_watch.h"
#include "windows_failure.h"
#include "windows_input.h"
#include "windows_input_code.h"
#include "windows_input_refusal.h"
#include "windows_integrity.h"
#include "windows_monitors.h"

namespace pakto {

namespace {

// How long a nap ended by input waits at most for the system to act on that input.
constexpr int kInputSettleNaps = 4;
constexpr Duration kInputSettleNap = std::chrono::milliseconds(1);
// A nap that the pointer cannot end, as long as the shortest look's interval.
constexpr Duration kUnhookedNap = std::chrono::milliseconds(5);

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

WindowsDesktop::WindowsDesktop() : displayWatch_(std::make_unique<DisplayChangeWatch>()) {}
WindowsDesktop::~WindowsDesktop() = default;

// A locked screen, a UAC prompt or the Ctrl+Alt+Del screen at the start gets the same box as one that
// comes up during the batch.
void WindowsDesktop::checkInputAndClipboard() {
    gliding_ = false;
    keptMonitors_.forget();
    if (!GetDesktopWindow()) throwWindowsFailure(WindowsReason::NoInteractiveDesktop, "GetDesktopWindow failed");
    if (!inputDesktopIsOurs()) throw inputRefusal(false, GetLastError());
}

// A move is aimed with the monitors as the last look read them: the guard looks right before every
// move, and a move that misses is aimed again (sendPointerMove). Before any look, the virtual screen is
// read for the move itself.
// The tool's own moves need no hook to tell of them: the glide reads the pointer after each. Until the
// tool's next key or button, the naps of the glide's waits leave the pointer unhooked: a wait with no
// key held looks only for the stops, and each stop wakes the nap itself (Esc through the keyboard's
// hook, the window's request through wakeNap), so a pointer that woke it would find nothing to read.
void WindowsDesktop::movePointer(Point to) {
    if (inputHooks_) inputHooks_->unhookPointer();
    gliding_ = true;
    // A move that missed may have met a layout that nothing announced: the next look reads it again.
    if (sendPointerMove(to, lookedAtScreen_ ? *lookedAtScreen_ : windowsVirtualScreen())) keptMonitors_.forget();
}

// The Desktop's "left" button is the one a right-handed user clicks with: the primary button. The
// setting is read at every press, as the user may change it while the tool runs, and kept for the
// release, which must match its press.
InputCode WindowsDesktop::codeOf(Key key) {
    const WORD virtualKey = virtualKeyFor(key);
    return keyInputCode(virtualKey, static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)));
}
InputCode WindowsDesktop::codeOfLeftButton() { return buttonInputCode(GetSystemMetrics(SM_SWAPBUTTON) != 0); }

void WindowsDesktop::pressLeftButton() {
    gliding_ = false;
    buttonsSwapped_ = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    sendPrimaryButton(true, buttonsSwapped_);
}
void WindowsDesktop::releaseLeftButton() {
    gliding_ = false;
    sendPrimaryButton(false, buttonsSwapped_);
}
void WindowsDesktop::pressKey(Key key) {
    gliding_ = false;
    sendKey(key, true);
}
void WindowsDesktop::releaseKey(Key key) {
    gliding_ = false;
    sendKey(key, false);
}

HWND WindowsDesktop::clipboardOwner() {
    if (!owner_) owner_ = std::make_unique<ClipboardOwnerWindow>();
    return owner_->window();
}

// A message of several lines goes out with Windows' own line breaks, which a client's input takes as
// such; read back, they are the automation's again, so a text is still seen as the one written.
void WindowsDesktop::setClipboardText(const std::string& utf8) {
    offer(textOffer(withWindowsLineBreaks(utf8ToUtf16(utf8))));
}

// A relative path names no file that a client could find.
void WindowsDesktop::setClipboardFile(const std::string& utf8Path) {
    if (!isFullPath(utf8Path)) throw std::invalid_argument("a file on the clipboard needs an absolute path");
    offer(fileOffer(utf8ToUtf16(utf8Path)));
}

void WindowsDesktop::offer(ClipboardOffer offer) {
    const HWND owner = clipboardOwner();
    owner_->willOffer(offer);
    offerOnClipboard(owner, offer);
    writtenSequence_ = GetClipboardSequenceNumber();
}

// Any write since, by anyone, moves the sequence number on; a program that empties the clipboard
// becomes its owner. The tool's own rendering of its text for a paste is no write of another's.
bool WindowsDesktop::clipboardStillOurs() {
    if (!owner_ || GetClipboardOwner() != owner_->window()) return false;
    const DWORD now = GetClipboardSequenceNumber();
    return now == writtenSequence_ || (owner_->sequenceAfterRender() != 0 && now == owner_->sequenceAfterRender());
}

// Windows keeps each format once rendered and serves every later read of it itself: only the first read
// of each format is seen.
ClipboardReads WindowsDesktop::clipboardReads() { return {owner_ ? owner_->renderedAt() : std::nullopt, false}; }

std::optional<std::string> WindowsDesktop::clipboardText() {
    const std::optional<std::wstring> text = clipboardUnicodeText(clipboardOwner());
    if (!text) return std::nullopt;
    return utf16ToUtf8(withLineFeeds(*text));
}

ModifierSet WindowsDesktop::modifiersDown() { return modifiersInKeyState(); }

bool WindowsDesktop::windowAtIsMorePrivileged(Point p) { return windowAtHasHigherIntegrity(p); }

// The first look installs the hook, so an Esc from before the batch does not count. Should Windows
// refuse the hook, the key state's "pressed since" bit is the best there is; its first look only
// clears the bit.
bool WindowsDesktop::escapePressedSinceLastAsked() {
    if (!inputHooks_) {
        inputHooks_ = std::make_unique<InputHooks>(nap_);
        if (inputHooks_->installed()) return false;
    }
    if (inputHooks_->installed()) return inputHooks_->escapePressedSinceLastAsked();
    const bool pressed = escapeDownOrTappedSinceLastCall();
    return std::exchange(escapeWatched_, true) && pressed;
}

// The hook's times and a window message's (GetMessageTime) are both the tick count at the input.
void WindowsDesktop::forgetEscapeBefore(InputTime start) {
    if (inputHooks_ && inputHooks_->installed())
        inputHooks_->forgetEscapeBefore(start);
    else
        escapePressedSinceLastAsked();
}

// The system's moment of the last input, the tool's own included: one call, where the checks it spares
// are three.
bool WindowsDesktop::inputSinceLastAsked() {
    LASTINPUTINFO last{sizeof(LASTINPUTINFO), 0};
    if (!GetLastInputInfo(&last)) return true;
    const bool changed = !lastInputSeen_ || last.dwTime != *lastInputSeen_;
    lastInputSeen_ = last.dwTime;
    return changed;
}

// Until the first look at Esc has hooked the input, and where Windows refused a hook, the waits look up
// at intervals.
NapAbilities WindowsDesktop::napAbilities() {
    const bool wakeAtInput = inputHooks_ && inputHooks_->seesInput() && nap_.ready();
    return {wakeAtInput, wakeAtInput};
}

NapEnd WindowsDesktop::napUntilInput(TimePoint until) {
    if (napAbilities().wakeAtInput)
        napWokenByInput(until);
    else
        clock_.napUntil(until);
    return napEndAt(now(), until);
}

// A low-level hook hears the input before Windows has acted on it: the pointer has not moved yet, nor
// a key gone down in the key state. So a nap that input ended returns once the system's moment of the
// last input has moved too, and the look after it reads the input's effect; a few milliseconds at most.
void WindowsDesktop::napWokenByInput(TimePoint until) {
    // A pointer that cannot be hooked again wakes no nap: the nap is short, and the waiter looks.
    if (!gliding_ && !inputHooks_->hookPointer()) return clock_.napUntil(std::min(until, now() + kUnhookedNap));
    // The nap's timer is as fine as the precise sleep's, and aimed where that one's is, so a nap that
    // nothing woke ends at `until` as a sleep would: one timer a wait instead of two.
    const WokenNap::End end = nap_.napUntil(clock_.timerAimFor(until));
    if (!end.input) {
        if (end.onTime) clock_.yieldUntil(until);
        return;
    }
    if (!lastInputSeen_) return;
    for (int settle = 0; settle < kInputSettleNaps; ++settle) {
        LASTINPUTINFO last{sizeof(LASTINPUTINFO), 0};
        if (!GetLastInputInfo(&last) || last.dwTime != *lastInputSeen_) return;
        clock_.napUntil(now() + kInputSettleNap);
    }
}

Point WindowsDesktop::pointerPosition() {
    POINT p;
    if (!GetCursorPos(&p)) throwWindowsFailure(WindowsReason::PointerUnreadable, "GetCursorPos failed");
    return {p.x, p.y};
}

// Each batch's first look reads the monitors afresh.
std::vector<Rect> WindowsDesktop::monitors() {
    const std::optional<unsigned> announced = displayWatch_->announcements();
    const TimePoint at = now();
    if (const std::vector<Rect>* kept = keptMonitors_.standing(announced, at)) return *kept;
    std::vector<Rect> found = windowsMonitors();
    lookedAtScreen_ = virtualScreenOf(found);
    keptMonitors_.keep(found, announced, at);
    return found;
}

// The process that owns the window getting the keyboard; 0 when no window is in the foreground (the
// secure desktop is up, or focus is changing hands) or only the shell's desktop or taskbar is.
// A window's process and class stay what they were for as long as it lives, and Windows gives a
// closed window's handle to no other for a long while (a handle counts the reuses of its slot), so
// while the same window stays in the foreground its answer is the last one: one question a look,
// where telling the shell and the process apart takes four more.
ApplicationId WindowsDesktop::activeApplication() {
    HWND window = GetForegroundWindow();
    if (!window) return 0;
    if (window == lastForeground_.window) return lastForeground_.application;
    ApplicationId application = 0;
    if (!isShellWindow(window)) {
        DWORD pid = 0;
        // A window closed between the two questions tells nothing to keep.
        if (!GetWindowThreadProcessId(window, &pid)) return 0;
        application = pid;
    }
    lastForeground_ = {window, application};
    return application;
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

// Read without a message: GetWindowTextW sends WM_GETTEXT to a window of this process, and the batch's
// thread asking for Pakto's own window while the window's thread waits for the batch would deadlock.
// For another process's window both read the same caption.
std::wstring titleOf(HWND window) {
    wchar_t title[256];
    const int length = InternalGetWindowText(window, title, 256);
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
