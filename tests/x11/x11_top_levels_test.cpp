// The client lock's view of windows: the top-level that holds the focus, the one at a point, and its
// name; with and without a window manager's frame around it.

#include <unistd.h>

#include <string>

#include "x11_desktop.h"
#include "x11_test_fixture.h"
// Xlib's macros (None, Bool, Status) clash with GoogleTest's names: after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "x11_windows.h"

namespace pakto::test {
namespace {

// Windows made on the test's own connection, standing in for a client and for a window manager.
class Windows {
public:
    // A null name makes Xlib read DISPLAY, which the fixture's SetUp points at the suite's server,
    // so build this inside a test body.
    Windows() : display_(XOpenDisplay(nullptr)) {}
    ~Windows() {
        // A property on the root outlives the connection that set it, and the tests of a suite
        // share one server: left behind, it would name a dead window to the next test.
        XDeleteProperty(display_, root(), atom("_NET_ACTIVE_WINDOW"));
        XCloseDisplay(display_);
    }

    Window root() const { return DefaultRootWindow(display_); }
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

    Window make(Window parent, int x, int y, bool map = true) {
        const Window w = XCreateSimpleWindow(display_, parent, x, y, 200, 200, 0, 0, 0);
        if (map) XMapWindow(display_, w);
        XSync(display_, False);
        return w;
    }
    void name(Window w, const char* title, const char* instance, const char* klass) {
        const std::string utf8 = title;
        XChangeProperty(display_, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(klass)};
        XSetClassHint(display_, w, &hint);
        XSync(display_, False);
    }
    // WM_CLASS written byte for byte, as a careless client may write it.
    void classAs(Window w, const std::string& bytes, Atom type, int format = 8) {
        XChangeProperty(display_, w, XA_WM_CLASS, type, format, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size() * 8 / format));
        XSync(display_, False);
    }
    // What a window manager puts on the windows it manages.
    void manage(Window w) {
        long state[2] = {NormalState, 0};
        XChangeProperty(display_, w, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(state), 2);
        XSync(display_, False);
    }
    void typeAs(Window w, const char* type) {
        long value = static_cast<long>(atom(type));
        XChangeProperty(display_, w, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
        XSync(display_, False);
    }
    void focus(Window w) {
        XSetInputFocus(display_, w, RevertToNone, CurrentTime);
        XSync(display_, False);
    }
    void announceActive(Window w) {
        long value = static_cast<long>(w);
        XChangeProperty(display_, root(), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
        XSync(display_, False);
    }
    void destroy(Window w) {
        XDestroyWindow(display_, w);
        XSync(display_, False);
    }

private:
    Display* display_;
};

class TopLevels : public X11Test {};

TEST_F(TopLevels, WithoutAWindowManagerTheRootsChildIsTheTopLevelAndTheTopOneAtAPointWins) {
    Windows windows;
    X11Desktop desktop;
    EXPECT_EQ(desktop.windowAt({16, 16}), 0u) << "nothing there yet";

    const Window client = windows.make(windows.root(), 0, 0);
    windows.name(client, "聊天", "klient", "Klient");
    // Starts at 10,10 and so lies under the point 16,16: the lookup there must answer with the
    // client, not with this deeper window.
    const Window field = windows.make(client, 10, 10);
    windows.focus(field);
    EXPECT_EQ(desktop.activeWindow(), client) << "a child's focus counts for its top-level";
    EXPECT_EQ(desktop.windowAt({16, 16}), client);
    const WindowDescription named = desktop.describeWindow(client);
    EXPECT_EQ(named.title, "聊天");
    EXPECT_EQ(named.program, "Klient");
    // The windows were made on this process's own connection, hence getpid().
    EXPECT_EQ(named.application, applicationOfProcess(getpid()));
    EXPECT_FALSE(named.shell);

    // A second window of the same program, mapped over the first at the point.
    const Window second = windows.make(windows.root(), 0, 0);
    EXPECT_EQ(desktop.windowAt({16, 16}), second);
    EXPECT_EQ(desktop.windowAt({300, 300}), 0u) << "beyond both windows";
    windows.destroy(second);
    EXPECT_EQ(desktop.windowAt({16, 16}), client);
    EXPECT_EQ(desktop.describeWindow(second).title, "") << "a window gone is described as none";
    windows.destroy(client);
}

TEST_F(TopLevels, UnderAWindowManagerTheManagedClientInsideItsFrameIsTheTopLevel) {
    Windows windows;
    X11Desktop desktop;
    const Window frame = windows.make(windows.root(), 0, 0);
    // The client starts at y 20 in the frame, so 16,16 hits only the strip above it; the lookup
    // must still name the client.
    const Window client = windows.make(frame, 0, 20);
    windows.manage(client);
    const Window field = windows.make(client, 10, 10);
    windows.focus(field);
    // Nothing is announced yet, so this answer comes from the focus, and WM_STATE marks the client
    // rather than the frame, which is the root's child.
    EXPECT_EQ(desktop.activeWindow(), client);
    windows.announceActive(client);
    EXPECT_EQ(desktop.activeWindow(), client);
    EXPECT_EQ(desktop.windowAt({16, 16}), client) << "down through the frame";
    windows.destroy(frame);
}

TEST_F(TopLevels, ADesktopOrADockIsTheShell) {
    Windows windows;
    X11Desktop desktop;
    for (const char* type : {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK"}) {
        const Window shell = windows.make(windows.root(), 0, 0);
        windows.typeAs(shell, type);
        EXPECT_EQ(desktop.windowAt({16, 16}), shell) << type;
        EXPECT_TRUE(desktop.describeWindow(shell).shell) << type;
        // Cleared before the next type, so that each pass has one window at the point.
        windows.destroy(shell);
    }
}

// Two names, each ended by a NUL, is what ICCCM asks for; the program's name is taken from whatever part
// of it is there, and nothing is read beyond the property's own bytes.
TEST_F(TopLevels, TheProgramIsReadFromAnyWmClassAClientWrites) {
    Windows windows;
    X11Desktop desktop;
    const Window client = windows.make(windows.root(), 0, 0);
    struct Case {
        std::string bytes;
        Atom type;
        int format;
        std::string program;
    };
    const Case cases[] = {
        {std::string("klient\0Klient\0", 14), XA_STRING, 8, "Klient"},
        {std::string("klient\0Klient", 13), XA_STRING, 8, "Klient"},
        {std::string("klient\0", 7), XA_STRING, 8, "klient"},
        {std::string("klient\0\0", 8), XA_STRING, 8, "klient"},
        {"abcd", XA_STRING, 8, "abcd"},
        {"abcdefgh", XA_STRING, 8, "abcdefgh"},
        {"abc", XA_STRING, 8, "abc"},
        {"", XA_STRING, 8, ""},
        {std::string("\0\0", 2), XA_STRING, 8, ""},
        {std::string("\0Klient\0", 8), XA_STRING, 8, "Klient"},
        {std::string("klient\0Klient\0", 14), windows.atom("UTF8_STRING"), 8, ""},
        {std::string("klient\0Klient\0", 14), XA_STRING, 16, ""},
        {std::string(9000, 'k') + '\0' + std::string(20000, 'K'), XA_STRING, 8, std::string(20000, 'K')},
    };
    for (const Case& c : cases) {
        windows.classAs(client, c.bytes, c.type, c.format);
        EXPECT_EQ(desktop.describeWindow(client).program, c.program) << c.bytes.size() << " bytes";
    }
    windows.destroy(client);
}

}  // namespace
}  // namespace pakto::test
