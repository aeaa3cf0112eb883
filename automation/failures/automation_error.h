#pragma once
// Every failure of the automation reaches the caller as this one exception, so that a catch site is
// always the one `catch (const AutomationError&)`; the only other exception it throws is the executor's
// std::logic_error, for a fault of the program (steps in an order no batch makes). Each kind of failure
// is a type of its own that holds only what its sentence needs (which keys were held, how the user asked
// to stop, what the platform could not do), and the exception holds exactly one of them: a kind's data
// is read through its own type (std::get_if, std::visit), never as a default of another kind. The detail
// is for developers. What the user reads is worded from the kind and its data in one place, by the
// window; no sentence for the user is written here or in a backend.

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "input_watch.h"
#include "window_info.h"
#include "file_check.h"
#include "overloaded.h"
#include "pasted.h"
#include "platform_failure.h"

namespace pakto {

// Why a batch stopped, as a name to compare: each kind type below says which it is, and an error's
// kind is always read from the type it holds.
enum class FailureKind {
    NotReady,
    Platform,
    FailSafe,
    FocusLost,
    CornerAtStart,
    ModifierHeld,
    ClipboardChanged,
    ClientGone,
    OtherWindowFocused,
    NoClientAtPoint,
    UserStop,
    PasteNotRead,
    FileUnavailable,
    ClientElevated,
    SecureDesktop,
    InputRefused,
    InternalError,
};

// How the user asked a batch to stop.
enum class StopSource {
    StopButton,     // the window's stop button
    Escape,         // the Esc key, pressed anywhere on the desktop
    OwnWindow,      // a click on the tool's own window, which took the keyboard focus from the client
    Closing,        // the user closed the window
    DesktopEnding,  // the desktop is ending under the tool: log-off, shutdown, the console or terminal closed, a signal
};

// The kinds, each with its own sentence for the user; the safety guard adds kinds as it learns new ways
// in which input could reach someone the user did not mean.

// The desktop cannot take synthesized input at all, as found before the first event; nothing was typed.
struct NotReady {
    static constexpr FailureKind kKind = FailureKind::NotReady;
    PlatformFailure failure;
};
// The desktop refused or could not do what was asked, once the batch had begun.
struct Platform {
    static constexpr FailureKind kKind = FailureKind::Platform;
    PlatformFailure failure;
};
// The user pushed the pointer into a corner of the screen.
struct FailSafe {
    static constexpr FailureKind kKind = FailureKind::FailSafe;
};
// Another application took the keyboard focus in the middle of a contact.
struct FocusLost {
    static constexpr FailureKind kKind = FailureKind::FocusLost;
};
// The pointer was already in a corner when the batch was to start; nothing was typed.
struct CornerAtStart {
    static constexpr FailureKind kKind = FailureKind::CornerAtStart;
};
// The user holds modifier keys that would change the tool's keys.
struct ModifierHeld {
    static constexpr FailureKind kKind = FailureKind::ModifierHeld;
    ModifierSet keys = 0;
};
// Another program wrote the clipboard between a paste and the key that acts on it.
struct ClipboardChanged {
    static constexpr FailureKind kKind = FailureKind::ClipboardChanged;
};
// A contact's click brought forward another window than the batch's client window.
struct ClientGone {
    static constexpr FailureKind kKind = FailureKind::ClientGone;
    WindowDescription cameForward;  // empty when no window came forward
};
// Once a contact's chat was open, another window of the client's own program held the keyboard focus
// before the next key: a dialog, a notice or a chat window of its own.
struct OtherWindowFocused {
    // When in the contact's turn it was found.
    enum class When {
        BeforeTheSearch,    // from the click to the search's Ctrl+F: no key of the search reached it
        SinceTheSearch,     // it held the focus at a key of the search already (the pop-up's place):
                            // those keys, the Enter too, may have gone into it, and no chat may be open
        AfterTheChatOpened  // once the chat was open: no key reached it
    };
    static constexpr FailureKind kKind = FailureKind::OtherWindowFocused;
    WindowDescription focused;
    When when = When::AfterTheChatOpened;
};
// Before the first click, the tool itself, the desktop or nothing lay at the client's point.
struct NoClientAtPoint {
    static constexpr FailureKind kKind = FailureKind::NoClientAtPoint;
    WindowDescription there;  // empty when no window was there
};
// The user asked the batch to stop.
struct UserStop {
    static constexpr FailureKind kKind = FailureKind::UserStop;
    StopSource source = StopSource::StopButton;
};
// The client did not read a pasted text or file within the limit after its Ctrl+V.
struct PasteNotRead {
    static constexpr FailureKind kKind = FailureKind::PasteNotRead;
    Pasted pasted;
};
// Right before its paste, a file of the messages could not be sent (gone, a folder now, unreadable);
// nothing of its paste went out.
struct FileUnavailable {
    static constexpr FailureKind kKind = FailureKind::FileUnavailable;
    std::string utf8Path;
    FileProblem problem = FileProblem::Missing;
};
// The client's window belongs to a program with more rights, which takes no input from us.
struct ClientElevated {
    static constexpr FailureKind kKind = FailureKind::ClientElevated;
};
// The screen is locked, or a UAC prompt or the Ctrl+Alt+Del screen is up.
struct SecureDesktop {
    static constexpr FailureKind kKind = FailureKind::SecureDesktop;
};
// The system took fewer synthesized events than it was given, for another reason.
struct InputRefused {
    static constexpr FailureKind kKind = FailureKind::InputRefused;
    unsigned long systemError = 0;  // Windows' error code
};
// No failure of the desktop or the guard: another exception, which the batch makes into this kind (the
// executor's std::logic_error for steps in an order no batch makes, a fault elsewhere in the program,
// memory run out). Its detail is all there is to tell, for developers only.
struct InternalError {
    static constexpr FailureKind kKind = FailureKind::InternalError;
};

using Failure = std::variant<NotReady, Platform, FailSafe, FocusLost, CornerAtStart, ModifierHeld, ClipboardChanged,
                             ClientGone, OtherWindowFocused, NoClientAtPoint, UserStop, PasteNotRead, FileUnavailable,
                             ClientElevated, SecureDesktop, InputRefused, InternalError>;

class AutomationError : public std::runtime_error {
public:
    AutomationError(Failure failure, const std::string& detail)
        : std::runtime_error(detail), failure_(std::move(failure)) {}

    // What a backend could not do; `detail` says it for developers.
    static AutomationError platform(PlatformFailure failure, const std::string& detail) {
        return AutomationError(Platform{std::move(failure)}, detail);
    }
    // The system refused synthesized input with `systemError`.
    static AutomationError inputRefused(unsigned long systemError, const std::string& detail) {
        return AutomationError(InputRefused{systemError}, detail);
    }
    static AutomationError modifiersHeld(ModifierSet keys) {
        return AutomationError(ModifierHeld{keys}, "modifier keys held");
    }
    static AutomationError userStop(StopSource source) {
        return AutomationError(UserStop{source}, "stopped by the user");
    }
    static AutomationError pasteNotRead(Pasted pasted) {
        return AutomationError(PasteNotRead{std::move(pasted)}, "the client did not read the paste");
    }
    static AutomationError fileUnavailable(std::string utf8Path, FileProblem problem) {
        return AutomationError(FileUnavailable{std::move(utf8Path), problem}, "a file to send cannot be sent");
    }

    // The same stop, heard while the batch waited for the client to read `pasted`: the key that acts
    // on that paste did not go out. Where the stop came, not why, so any kind may say it.
    AutomationError heardAwaitingRead(Pasted pasted) const {
        AutomationError error(*this);
        error.awaitedRead_ = std::move(pasted);
        return error;
    }

    const Failure& failure() const { return failure_; }
    FailureKind kind() const {
        return std::visit([](const auto& failure) { return std::decay_t<decltype(failure)>::kKind; }, failure_);
    }
    // The paste the batch waited for the client to read when the stop came; nothing when it came
    // elsewhere.
    const std::optional<Pasted>& awaitedRead() const { return awaitedRead_; }

private:
    Failure failure_;
    std::optional<Pasted> awaitedRead_;
};

// Whether the user asked for the stop (the stop button, Esc, a click on the tool, closing it, the
// corner): its box informs, where every other stop's box warns of a fault. Every kind says which here,
// with no catch-all, so that a new kind does not build until it says too.
inline bool userAskedFor(const AutomationError& error) {
    return std::visit(Overloaded{
                          [](const FailSafe&) { return true; },
                          [](const UserStop&) { return true; },
                          [](const NotReady&) { return false; },
                          [](const Platform&) { return false; },
                          [](const FocusLost&) { return false; },
                          [](const CornerAtStart&) { return false; },
                          [](const ModifierHeld&) { return false; },
                          [](const ClipboardChanged&) { return false; },
                          [](const ClientGone&) { return false; },
                          [](const OtherWindowFocused&) { return false; },
                          [](const NoClientAtPoint&) { return false; },
                          [](const PasteNotRead&) { return false; },
                          [](const FileUnavailable&) { return false; },
                          [](const ClientElevated&) { return false; },
                          [](const SecureDesktop&) { return false; },
                          [](const InputRefused&) { return false; },
                          [](const InternalError&) { return false; },
                      },
                      error.failure());
}

}  // namespace pakto
