#pragma once
// The operations that work the messaging client through the desktop, each a fixed list of steps
// with fixed waits that the step executor runs, and a contact's whole turn made of them, as one list.
// Texts are UTF-8.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation_context.h"
#include "batch_start.h"
#include "pasted.h"
#include "step.h"
#include "stop_request.h"

namespace myfuction {

// Every operation works the automation context it is given as its first argument: the one-time
// set-up is the context itself, made over the desktop before any operation runs, and a context is used
// by one thread at a time.

// One contact's turn in `context`. The focus lock that return_wechat_window sets inside it ends with
// it, so it never carries over to the next contact or the next batch.
class ContactTurn {
public:
    explicit ContactTurn(pakto::AutomationContext& context);
    ~ContactTurn();
    ContactTurn(const ContactTurn&) = delete;
    ContactTurn& operator=(const ContactTurn&) = delete;

private:
    pakto::AutomationContext& context_;
};

// A batch running in `context`: for as long as the scope lives, `observer` sees every step done, with
// the time since the scope began, and the executor reads `stop` (either may be null) before each step.
class BatchScope {
public:
    BatchScope(pakto::AutomationContext& context, pakto::StepObserver* observer, const pakto::StopRequest* stop);
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    pakto::AutomationContext& context_;
};

// From the user's click or key that starts a batch: an Esc from then on stops the batch, however long
// the batch and this call take to come, and so does a pointer moved into a corner since a click.
// Called on the click's thread before the batch's own starts; without it, check_ready counts only the
// Esc pressed after it, and takes a pointer in a corner for one that lay there at the start.
void listen_for_escape(pakto::AutomationContext& context, const pakto::BatchStart& start);
// Throws pakto::AutomationError(NotReady) when this desktop cannot take synthesized input or serve the
// clipboard, (CornerAtStart) when the pointer already sits in a fail-safe corner, and (NoClientAtPoint)
// when the window at (16, 16) is the tool itself, the desktop or a taskbar, or none. Otherwise that
// window is the batch's client: every contact's click must bring it forward.
void check_ready(pakto::AutomationContext& context);
// The batch's client window, as named by check_ready.
const pakto::WindowDescription& client_window(pakto::AutomationContext& context);

// Each operation builds its steps and runs them. After every paste the next key waits until the client
// has read the pasted text: a busy client holds it (at most pakto::kPasteReadLimit).
void input(pakto::AutomationContext& context, const std::string& text);
void click(pakto::AutomationContext& context, int x, int y);
void return_wechat_window(pakto::AutomationContext& context);
void wechat_search(pakto::AutomationContext& context, const std::string& text);
void wechat_send(pakto::AutomationContext& context, const std::string& text);
// Sends the file at `utf8Path` (absolute) as wechat_send sends a text: the file goes onto the clipboard
// as the file manager copies it, is pasted, and Ctrl+Enter sends it. Right before it goes onto the
// clipboard it is checked once more; a file that cannot be sent then throws
// pakto::AutomationError(FileUnavailable) before anything of its paste goes out.
void wechat_send_file(pakto::AutomationContext& context, const std::string& utf8Path);

// One contact's whole turn, built once: return_wechat_window, wechat_search for the contact, then
// wechat_send for each text and wechat_send_file for each file, as one list. The batch runs it and
// plans its time from it; `sendEnds` says where each message's steps end, so that the batch can tell
// which message is going out.
struct Turn {
    pakto::Steps steps;
    std::vector<std::size_t> sendEnds;
};

// Runs a turn inside a ContactTurn, calling `textSent` as each message's steps are done.
void contact_turn(pakto::AutomationContext& context, const Turn& turn, const std::function<void()>& textSent);

// The lists the operations run, built without running them: what each does, step by step.
namespace steps {
pakto::Steps input(const std::string& text);
pakto::Steps click(int x, int y);
pakto::Steps return_wechat_window();
pakto::Steps wechat_search(const std::string& text);
pakto::Steps wechat_send(const std::string& text);
pakto::Steps wechat_send_file(const std::string& utf8Path);
Turn contact_turn(const std::string& contact, const std::vector<pakto::Pasted>& messages);
}  // namespace steps

// What the last batch left pasted in the client that its send or Enter key never acted on; nothing when
// it left nothing.
std::optional<pakto::Pasted> paste_left_unsent(pakto::AutomationContext& context);

}  // namespace myfuction
