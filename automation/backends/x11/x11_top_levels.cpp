#include "x11_top_levels.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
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

std::optional<Children> queryTree(X11Connection& connection, Window window) {
    xcb_connection_t* c = connection.xcb();
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, static_cast<xcb_window_t>(window)), &error));
    connection.dropRefusal(error);
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return Children{tree->parent, std::vector<Window>(children, children + xcb_query_tree_children_length(tree.get()))};
}

// Where a window sits and whether a click there could land on it; nothing once it is gone.
struct Placement {
    bool viewable = false;
    bool takesClicks = false;
    int x = 0, y = 0, width = 0, height = 0;  // with the border
};

std::optional<Placement> placementOf(X11Connection& connection, Window window) {
    xcb_connection_t* c = connection.xcb();
    const auto w = static_cast<xcb_window_t>(window);
    const xcb_get_window_attributes_cookie_t askedAttributes = xcb_get_window_attributes(c, w);
    const xcb_get_geometry_cookie_t askedGeometry = xcb_get_geometry(c, w);
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, askedAttributes, &error));
    connection.dropRefusal(error);
    error = nullptr;
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, askedGeometry, &error));
    connection.dropRefusal(error);
    if (!attributes || !geometry) return std::nullopt;
    return Placement{attributes->map_state == XCB_MAP_STATE_VIEWABLE,
                     attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT,
                     geometry->x,
                     geometry->y,
                     geometry->width + 2 * geometry->border_width,
                     geometry->height + 2 * geometry->border_width};
}

}  // namespace

X11TopLevels::X11TopLevels(X11Connection& connection)
    : connection_(connection), wmState_(connection.atom("WM_STATE")), netWmName_(connection.atom("_NET_WM_NAME")),
      utf8String_(connection.atom("UTF8_STRING")), netWmWindowType_(connection.atom("_NET_WM_WINDOW_TYPE")),
      typeDesktop_(connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP")),
      typeDock_(connection.atom("_NET_WM_WINDOW_TYPE_DOCK")) {}

bool X11TopLevels::hasWmState(Window window) { return readProperty(connection_, window, wmState_, false).has_value(); }

// The walk up stops at the first window that carries WM_STATE; without any, at the root's child.
std::optional<Window> X11TopLevels::topLevelOf(Window window) {
    const Window root = connection_.root();
    for (Window w = window; w != None && w != root;) {
        if (hasWmState(w)) return w;
        const std::optional<Children> tree = queryTree(connection_, w);
        if (!tree) return std::nullopt;
        if (tree->parent == root) return w;
        w = tree->parent;
    }
    return std::nullopt;
}

// The last child in XQueryTree's order is the top of the stack: the first viewable one that holds
// the point is what a click there would land on.
std::optional<Window> X11TopLevels::topLevelAt(Point p) {
    const std::optional<Children> tree = queryTree(connection_, connection_.root());
    if (!tree) return std::nullopt;
    for (auto it = tree->bottomToTop.rbegin(); it != tree->bottomToTop.rend(); ++it) {
        const std::optional<Placement> a = placementOf(connection_, *it);
        if (!a || !a->viewable || !a->takesClicks) continue;
        if (p.x < a->x || p.y < a->y || p.x >= a->x + a->width || p.y >= a->y + a->height) continue;
        if (hasWmState(*it)) return *it;
        return clientBelow(*it, kFrameDepth).value_or(*it);
    }
    return std::nullopt;
}

std::optional<Window> X11TopLevels::clientBelow(Window frame, int depth) {
    if (depth == 0) return std::nullopt;
    const std::optional<Children> tree = queryTree(connection_, frame);
    if (!tree) return std::nullopt;
    for (Window child : tree->bottomToTop)
        if (hasWmState(child)) return child;
    for (Window child : tree->bottomToTop)
        if (std::optional<Window> client = clientBelow(child, depth - 1)) return client;
    return std::nullopt;
}

// The class names the program better than the instance's name, which a user can change. WM_CLASS is
// two STRINGs, each ended by a NUL; a client may leave out the last NUL or the class, and nothing but
// the property's own bytes is read.
std::string X11TopLevels::programOf(Window window) {
    const std::optional<PropertyValue> names = readProperty(connection_, window, XA_WM_CLASS, false);
    if (!names || names->type != XA_STRING || names->format != 8) return {};
    const std::string_view bytes = names->bytes;
    const std::string_view instance = bytes.substr(0, bytes.find('\0'));
    const std::string_view rest = bytes.substr(std::min(bytes.size(), instance.size() + 1));
    const std::string_view klass = rest.substr(0, rest.find('\0'));
    return std::string(klass.empty() ? instance : klass);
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
