#pragma once
// The five operations that work the messaging client through the desktop, each a fixed list of steps
// with fixed waits, and the one-time set-up of the input layer's global pause. Texts are UTF-8.

#include <string>

#include "automation_context.h"

namespace myfuction {

// Binds the operations to one automation context for as long as the binding lives, and sets the 0.1 s
// pause that follows every call of the input-synthesis layer: the one-time set-up, made before any
// operation runs. An operation called with no binding throws std::logic_error. A binding made while
// another lives takes over until it goes, and the earlier one is in force again.
class Binding {
public:
    explicit Binding(pakto::AutomationContext& context);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

private:
    pakto::AutomationContext* previous_;
};

// One contact's turn. The focus lock that return_wechat_window sets inside it ends with it, so it
// never carries over to the next contact or the next batch.
class ContactTurn {
public:
    ContactTurn();
    ~ContactTurn();

private:
    // The turn ends in the context it began in, whatever is bound by then.
    pakto::AutomationContext& context_;
};

// Throws pakto::AutomationError(NotReady) when this desktop cannot take synthesized input or serve the
// clipboard, and (CornerAtStart) when the pointer already sits in a fail-safe corner.
void check_ready();

void input(const std::string& text);
void click(int x, int y);
void return_wechat_window();
void wechat_search(const std::string& text);
void wechat_send(const std::string& text);

}  // namespace myfuction
