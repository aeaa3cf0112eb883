// Another X client that takes the CLIPBOARD the moment the tool has put a text there, as a clipboard
// sync or a password manager does, and serves its own text from then on.
// Usage: pakto-clipboard-thief TEXT N — steals at the tool's N-th clipboard write, prints "ready" once
// it watches and "took" once it owns the clipboard, then serves pastes until it is killed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Thief {
    Display* display;
    Window window;
    Atom clipboard, targets, utf8, textPlainUtf8;
    std::string text;

    void answer(const XSelectionRequestEvent& request) {
        const Atom into = request.property != None ? request.property : request.target;
        XSelectionEvent reply{SelectionNotify, 0, False, display, request.requestor, request.selection,
                              request.target, into, request.time};
        if (request.target == targets) {
            Atom list[] = {targets, utf8, textPlainUtf8};
            XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 3);
        } else if (request.target == utf8 || request.target == textPlainUtf8) {
            XChangeProperty(display, request.requestor, reply.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        } else {
            reply.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    Display* display = XOpenDisplay(nullptr);
    int fixesEvent = 0, fixesError = 0;
    if (!display || !XFixesQueryExtension(display, &fixesEvent, &fixesError)) return 1;
    Thief thief{display, XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0),
                XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "TARGETS", False),
                XInternAtom(display, "UTF8_STRING", False), XInternAtom(display, "text/plain;charset=utf-8", False),
                argv[1]};
    XFixesSelectSelectionInput(display, thief.window, thief.clipboard, XFixesSetSelectionOwnerNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    int writesLeft = std::atoi(argv[2]);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == fixesEvent + XFixesSelectionNotify) {
            const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            if (notify.owner == thief.window || notify.owner == None || --writesLeft != 0) continue;
            XSetSelectionOwner(display, thief.clipboard, thief.window, CurrentTime);
            XSync(display, False);
            std::printf(XGetSelectionOwner(display, thief.clipboard) == thief.window ? "took\n" : "failed\n");
            std::fflush(stdout);
        } else if (event.type == SelectionRequest) {
            thief.answer(event.xselectionrequest);
        }
    }
}
