// A stand-in for another application, for the X11 backend's tests: a plain Xlib client in its own
// process that logs, one line each on standard output, what the backend's input does to it.
//
//   ready <main> <second> <child>      window ids (decimal): a top-level at (0,0) with _NET_WM_PID,
//                                      a second top-level without it, a child inside the main one
//   key press|release <keysym name>
//   button press|release <n> <x> <y>   root coordinates
//   paste in pieces                    the owner answered Ctrl+V with an INCR transfer
//   paste <length> <hex bytes>         what Ctrl+V fetched from CLIPBOARD as UTF8_STRING
//   paste refused
//
// A click gives the clicked top-level the keyboard focus, as a window manager would.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct Probe {
    Display* display;
    Window main, second, child;
    Atom clipboard, utf8, incr, pasteInto;
    bool incrUnderway = false;
    std::string pasted;
};

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

Window makeWindow(Display* display, Window parent, int x, int y, int w, int h) {
    Window window = XCreateSimpleWindow(display, parent, x, y, w, h, 0, 0, WhitePixel(display, 0));
    XSelectInput(
        display, window,
        KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PropertyChangeMask | StructureNotifyMask);
    return window;
}

void reportPaste(Probe& p) {
    std::string hex;
    static const char digits[] = "0123456789abcdef";
    for (unsigned char c : p.pasted) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    say("paste " + std::to_string(p.pasted.size()) + " " + hex);
    p.pasted.clear();
}

// Reads and deletes the paste property; its type, and the bytes appended to the paste.
Atom takeProperty(Probe& p) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(p.display, p.main, p.pasteInto, 0, 0x1fffffff, True, AnyPropertyType, &type, &format, &count,
                       &remaining, &data);
    if (type != p.incr && data && format == 8) p.pasted.append(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return type;
}

void onKey(Probe& p, XKeyEvent& e) {
    KeySym keysym = XLookupKeysym(&e, 0);
    const char* name = XKeysymToString(keysym);
    say(std::string("key ") + (e.type == KeyPress ? "press " : "release ") + (name ? name : "?"));
    if (e.type == KeyPress && keysym == XK_v && (e.state & ControlMask)) {
        XConvertSelection(p.display, p.clipboard, p.utf8, p.pasteInto, p.main, e.time);
    }
}

void onButton(Probe& p, XButtonEvent& e) {
    // The focus is in place before the click is logged, so a test that saw the click may type.
    if (e.type == ButtonPress) {
        XSetInputFocus(p.display, e.window, RevertToParent, e.time);
        XSync(p.display, False);
    }
    say(std::string("button ") + (e.type == ButtonPress ? "press " : "release ") + std::to_string(e.button) + " " +
        std::to_string(e.x_root) + " " + std::to_string(e.y_root));
}

void onSelection(Probe& p, XSelectionEvent& e) {
    if (e.property == None) {
        say("paste refused");
        return;
    }
    // Deleting the INCR property is what asks the owner for the first piece.
    if (takeProperty(p) == p.incr) {
        p.incrUnderway = true;
        say("paste in pieces");
        return;
    }
    reportPaste(p);
}

void onProperty(Probe& p, XPropertyEvent& e) {
    if (!p.incrUnderway || e.window != p.main || e.atom != p.pasteInto || e.state != PropertyNewValue) return;
    std::size_t before = p.pasted.size();
    takeProperty(p);
    if (p.pasted.size() == before) {  // the empty piece ends the transfer
        p.incrUnderway = false;
        reportPaste(p);
    }
}

}  // namespace

int main() {
    Probe p{};
    p.display = XOpenDisplay(nullptr);
    if (!p.display) return 1;
    Window root = DefaultRootWindow(p.display);
    p.main = makeWindow(p.display, root, 0, 0, 400, 300);
    p.second = makeWindow(p.display, root, 500, 0, 200, 200);
    p.child = makeWindow(p.display, p.main, 300, 200, 50, 50);
    long pid = getpid();
    XChangeProperty(p.display, p.main, XInternAtom(p.display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    p.clipboard = XInternAtom(p.display, "CLIPBOARD", False);
    p.utf8 = XInternAtom(p.display, "UTF8_STRING", False);
    p.incr = XInternAtom(p.display, "INCR", False);
    p.pasteInto = XInternAtom(p.display, "PROBE_PASTE", False);
    XMapWindow(p.display, p.child);
    XMapWindow(p.display, p.main);
    XMapWindow(p.display, p.second);

    int mapped = 0;
    for (;;) {
        XEvent event;
        XNextEvent(p.display, &event);
        switch (event.type) {
            case MapNotify:
                if (++mapped == 3) {
                    XSync(p.display, False);
                    say("ready " + std::to_string(p.main) + " " + std::to_string(p.second) + " " +
                        std::to_string(p.child));
                }
                break;
            case KeyPress:
            case KeyRelease: onKey(p, event.xkey); break;
            case ButtonPress:
            case ButtonRelease: onButton(p, event.xbutton); break;
            case SelectionNotify: onSelection(p, event.xselection); break;
            case PropertyNotify: onProperty(p, event.xproperty); break;
            default: break;
        }
    }
}
