// Another X client that takes the CLIPBOARD the moment the tool has put a text there: a clipboard
// sync or a password manager serving a text of its own, or a clipboard manager serving the tool's
// text again, as managers do to keep a copy alive. Long texts go over in pieces (INCR), the way
// managers send them.
//
// Usage: pakto-clipboard-thief TEXT|--the-tools-text N [PIECE [stall]]
//   TEXT              the text to serve; --the-tools-text: the one the tool put there, read back first
//   N                 takes the clipboard at the tool's N-th clipboard write
//   PIECE             texts longer than this many bytes go in pieces of this size (default: whole)
//   stall             sends only the first piece of each transfer, then nothing more
// Prints "ready" once it watches and "took" once it owns the clipboard ("failed" if it could not),
// and "served <bytes> in pieces" after each transfer in pieces, then serves until it is killed.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Thief {
    Display* display;
    Window window;
    Atom clipboard, targets, utf8, textPlainUtf8, incr;
    std::string text;
    std::size_t piece;
    bool stall;
    // Transfers in pieces under way: (requestor, property) -> (type, bytes sent so far).
    std::map<std::pair<Window, Atom>, std::pair<Atom, std::size_t>> underWay;

    void answer(const XSelectionRequestEvent& request) {
        const Atom into = request.property != None ? request.property : request.target;
        XSelectionEvent reply{SelectionNotify, 0,    False,       display, request.requestor, request.selection,
                              request.target,  into, request.time};
        if (request.target == targets) {
            Atom list[] = {targets, utf8, textPlainUtf8};
            XChangeProperty(display, request.requestor, into, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 3);
        } else if ((request.target == utf8 || request.target == textPlainUtf8) && text.size() > piece) {
            XSelectInput(display, request.requestor, PropertyChangeMask);
            long size = static_cast<long>(text.size());
            XChangeProperty(display, request.requestor, into, incr, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&size), 1);
            underWay[{request.requestor, into}] = {request.target, 0};
        } else if (request.target == utf8 || request.target == textPlainUtf8) {
            put(request.requestor, into, request.target, 0, text.size());
        } else {
            reply.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
    }

    // The requestor took a piece (or the announcement): the next one, or the empty one that ends it.
    void sendNextPiece(const XPropertyEvent& deleted) {
        auto it = underWay.find({deleted.window, deleted.atom});
        if (deleted.state != PropertyDelete || it == underWay.end()) return;
        auto& [type, sent] = it->second;
        if (stall && sent > 0) return;
        const std::size_t length = std::min(piece, text.size() - sent);
        put(deleted.window, deleted.atom, type, sent, length);
        sent += length;
        if (length == 0) {
            underWay.erase(it);
            say("served " + std::to_string(text.size()) + " in pieces");
        }
        XFlush(display);
    }

    void put(Window requestor, Atom property, Atom type, std::size_t from, std::size_t length) {
        XChangeProperty(display, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data() + from), static_cast<int>(length));
    }

    // What the tool serves now, as any pasting client gets it; the tool sends such texts whole.
    std::string toolsText() {
        const Atom into = XInternAtom(display, "_THIEF_READ", False);
        XConvertSelection(display, clipboard, utf8, into, window, CurrentTime);
        XEvent event;
        do XNextEvent(display, &event);
        while (event.type != SelectionNotify);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, into, 0, 0x7fffffff, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data);
        std::string read = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data) XFree(data);
        return read;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) return 2;
    Display* display = XOpenDisplay(nullptr);
    int fixesEvent = 0, fixesError = 0;
    if (!display || !XFixesQueryExtension(display, &fixesEvent, &fixesError)) return 1;
    const bool toolsText = std::strcmp(argv[1], "--the-tools-text") == 0;
    Thief thief{display,
                XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0),
                XInternAtom(display, "CLIPBOARD", False),
                XInternAtom(display, "TARGETS", False),
                XInternAtom(display, "UTF8_STRING", False),
                XInternAtom(display, "text/plain;charset=utf-8", False),
                XInternAtom(display, "INCR", False),
                toolsText ? std::string() : std::string(argv[1]),
                argc > 3 ? std::strtoul(argv[3], nullptr, 10) : std::string::npos,
                argc > 4 && std::strcmp(argv[4], "stall") == 0,
                {}};
    XFixesSelectSelectionInput(display, thief.window, thief.clipboard, XFixesSetSelectionOwnerNotifyMask);
    XSync(display, False);
    say("ready");
    int writesLeft = std::atoi(argv[2]);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == fixesEvent + XFixesSelectionNotify) {
            const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            if (notify.owner == thief.window || notify.owner == None || --writesLeft != 0) continue;
            if (toolsText) thief.text = thief.toolsText();
            XSetSelectionOwner(display, thief.clipboard, thief.window, CurrentTime);
            XSync(display, False);
            say(XGetSelectionOwner(display, thief.clipboard) == thief.window ? "took" : "failed");
        } else if (event.type == SelectionRequest) {
            thief.answer(event.xselectionrequest);
        } else if (event.type == PropertyNotify) {
            thief.sendNextPiece(event.xproperty);
        }
    }
}
