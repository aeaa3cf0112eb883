#include "x11_top_levels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

#include "x11_property.h"

namespace pakto {

namespace {

// A window manager's frame holds its client a level or two down; deeper searches only cost time.
constexpr int kFrameDepth = 3;

struct Children {
    Window parent = None;
    std::vector<Window> bottomToTop;
};

std::optional<Children> queryTree(Display* display, Window window) {
    Window root, parent = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
    Children result{parent, std::vector<Window>(children, children + count)};
    if (children) XFree(children);
    return result;
}

}  // namespace

X11TopLevels::X11TopLevels(X11Connection& connection)
    : connection_(connection), wmState_(connection.atom("WM_STATE")), netWmName_(connection.atom("_NET_WM_NAME")),
      utf8String_(connection.atom("UTF8_STRING")), netWmWindowType_(connection.atom("_NET_WM_WINDOW_TYPE")),
      typeDesktop_(connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP")),
      typeDock_(connection.atom("_NET_WM_WINDOW_TYPE_DOCK")) {}

bool X11TopLevels::hasWmState(Window window) {
    return readProperty(connection_, window, wmState_, false).has_value();
}

// The walk up stops at the first window that carries WM_STATE; without any, at the root's child.
std::optional<Window> X11TopLevels::topLevelOf(Window window) {
    const Window root = connection_.root();
    for (Window w = window; w != None && w != root;) {
        if (hasWmState(w)) return w;
        const std::optional<Children> tree = queryTree(connection_.display(), w);
        if (!tree) return std::nullopt;
        if (tree->parent == root) return w;
        w = tree->parent;
    }
    return std::nullopt;
}

// The last child in XQueryTree's order is the top of the stack: the first viewable one that holds
// the point is what a click there would land on.
std::optional<Window> X11TopLevels::topLevelAt(Point p) {
    Display* display = connection_.display();
    const std::optional<Children> tree = queryTree(display, connection_.root());
    if (!tree) return std::nullopt;
    for (auto it = tree->bottomToTop.rbegin(); it != tree->bottomToTop.rend(); ++it) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, *it, &a) || a.map_state != IsViewable || a.c_class != InputOutput) continue;
        const int width = a.width + 2 * a.border_width, height = a.height + 2 * a.border_width;
        if (p.x < a.x || p.y < a.y || p.x >= a.x + width || p.y >= a.y + height) continue;
        if (hasWmState(*it)) return *it;
        return clientBelow(*it, kFrameDepth).value_or(*it);
    }
    return std::nullopt;
}

std::optional<Window> X11TopLevels::clientBelow(Window frame, int depth) {
    if (depth == 0) return std::nullopt;
    const std::optional<Children> tree = queryTree(connection_.display(), frame);
    if (!tree) return std::nullopt;
    for (Window child : tree->bottomToTop)
        if (hasWmState(child)) return child;
    for (Window child : tree->bottomToTop)
        if (std::optional<Window> client = clientBelow(child, depth - 1)) return client;
    return std::nullopt;
}

std::string X11TopLevels::programOf(Window window) {
    XClassHint hint{nullptr, nullptr};
    std::string program;
    if (XGetClassHint(connection_.display(), window, &hint)) {
        if (hint.res_class && *hint.res_class)
            program = hint.res_class;
        else if (hint.res_name)
            program = hint.res_name;
    }
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return program;
}

// _NET_WM_NAME is UTF-8; the older WM_NAME is in the locale's encoding, taken as it comes.
std::string X11TopLevels::titleOf(Window window) {
    if (std::optional<PropertyValue> name = readProperty(connection_, window, netWmName_, false))
        if (name->type == utf8String_ && name->format == 8) return name->bytes;
    if (std::optional<PropertyValue> name = readProperty(connection_, window, XA_WM_NAME, false))
        if (name->format == 8) return name->bytes;
    return {};
}

bool X11TopLevels::isShell(Window window) {
    const std::optional<PropertyValue> types = readProperty(connection_, window, netWmWindowType_, false);
    if (!types) return false;
    for (std::uint32_t type : types->items32())
        if (static_cast<Atom>(type) == typeDesktop_ || static_cast<Atom>(type) == typeDock_) return true;
    return false;
}

}  // namespace pakto
