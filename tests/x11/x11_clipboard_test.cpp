// The clipboard is served from the backend's own thread: other clients paste the exact text while
// the thread that set it does something else entirely.

#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "x11_desktop.h"
#include "x11_test_fixture.h"

namespace pakto::test {
namespace {

using ::testing::Contains;
using ::testing::IsSupersetOf;
using ::testing::Not;
using X11ClipboardTest = X11Test;

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

// Lines of varied text, numbered so that a lost, doubled or reordered piece shows.
std::string numberedText(std::size_t atLeast) {
    std::string text;
    for (std::size_t line = 0; text.size() < atLeast; ++line) {
        text += "第 " + std::to_string(line) + " 行：你好 😀 𠀀 hello\n";
    }
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// What the probe logged of the paste, leaving out the key and button events interleaved with it.
std::vector<std::string> pasteLines(ProbeClient& probe) {
    std::vector<std::string> lines;
    for (;;) {
        std::string line = probe.nextLine();
        if (line.rfind("key ", 0) == 0 || line.rfind("button ", 0) == 0) continue;
        lines.push_back(line);
        if (line != "paste in pieces") return lines;
    }
}

struct PasteCase {
    const char* name;
    std::string text;
    std::size_t incrChunkSize;  // 0: the default
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class PasteIntoProbe : public X11Test, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteIntoProbe, ReceivesExactlyTheText) {
    const PasteCase& c = GetParam();
    ProbeClient probe(display());
    X11Desktop desktop(c.incrChunkSize);
    desktop.setClipboardText(c.text);

    desktop.movePointer({10, 10});
    desktop.pressLeftButton();
    desktop.releaseLeftButton();
    desktop.pressKey(Key::Control);
    desktop.pressKey(Key::V);
    desktop.releaseKey(Key::V);
    desktop.releaseKey(Key::Control);

    // From here this thread only blocks on the probe's output; the paste is answered meanwhile by the
    // backend's serving thread alone.
    std::vector<std::string> expected;
    if (c.incrChunkSize > 0 && c.text.size() > c.incrChunkSize) expected.push_back("paste in pieces");
    expected.push_back("paste " + std::to_string(c.text.size()) + " " + hexOf(c.text));
    EXPECT_EQ(pasteLines(probe), expected);
}

INSTANTIATE_TEST_SUITE_P(
    X11Clipboard, PasteIntoProbe,
    ::testing::Values(PasteCase{"Ascii", "hello, world", 0}, PasteCase{"ChineseAndBeyondTheBmp", "你好 😀 𠀀", 0},
                      PasteCase{"IncrementalInSmallPieces", numberedText(100 * 1024), 1024},
                      PasteCase{"IncrementalEndingOnAPieceBoundary", std::string(4096, 'x'), 1024}),
    [](const ::testing::TestParamInfo<PasteCase>& instance) { return std::string(instance.param.name); });

std::optional<std::string> xclipOutput(const std::string& target) {
    return runForOutput({"xclip", "-o", "-selection", "clipboard", "-t", target}, {}, std::chrono::seconds(60));
}

TEST_F(X11ClipboardTest, SixteenMebibytesPasteWhole) {
    X11Desktop desktop;
    std::string text = numberedText(16u << 20);
    desktop.setClipboardText(text);
    std::optional<std::string> pasted = xclipOutput("UTF8_STRING");
    ASSERT_TRUE(pasted.has_value());
    EXPECT_EQ(pasted->size(), text.size());
    EXPECT_TRUE(*pasted == text);  // not EXPECT_EQ: a mismatch would print 32 MiB
}

TEST_F(X11ClipboardTest, OffersTheUnicodeTargetsAndLatin1OnlyWhereItFits) {
    X11Desktop desktop;
    desktop.setClipboardText("你好");
    std::vector<std::string> targets = splitLines(xclipOutput("TARGETS").value_or(""));
    EXPECT_THAT(targets, IsSupersetOf({"TARGETS", "TIMESTAMP", "UTF8_STRING", "text/plain;charset=utf-8", "TEXT"}));
    EXPECT_THAT(targets, Not(Contains("STRING")));
    EXPECT_EQ(xclipOutput("STRING"), std::nullopt);
    EXPECT_EQ(xclipOutput("image/png"), std::nullopt);
    EXPECT_EQ(xclipOutput("text/plain;charset=utf-8"), "你好");

    desktop.setClipboardText("héllo");
    EXPECT_THAT(splitLines(xclipOutput("TARGETS").value_or("")), Contains("STRING"));
    EXPECT_EQ(xclipOutput("STRING"), "h\xe9llo");
}

TEST_F(X11ClipboardTest, LaterTextReplacesEarlierAndCopyingElsewhereTakesOver) {
    X11Desktop desktop;
    desktop.setClipboardText("first");
    desktop.setClipboardText("second");
    EXPECT_EQ(xclipOutput("UTF8_STRING"), "second");

    // Another application copies (xclip keeps serving one paste in the background); the backend
    // must take the clipboard back on the next text.
    ASSERT_TRUE(runForOutput({"sh", "-c", "printf other | xclip -i -selection clipboard -loops 1 >/dev/null 2>&1 &"},
                             {}, std::chrono::seconds(5)));
    std::optional<std::string> pasted;
    for (int attempt = 0; attempt < 200 && pasted != "other"; ++attempt) {
        usleep(20000);  // until the copier has taken the clipboard
        pasted = xclipOutput("UTF8_STRING");
    }
    EXPECT_EQ(pasted, "other");
    desktop.setClipboardText("third");
    EXPECT_EQ(xclipOutput("UTF8_STRING"), "third");
}

// A file is offered as a file manager offers one it copied: its URI, and GNOME's copy of it, and no
// text a client could paste in its place.
TEST_F(X11ClipboardTest, OffersAFileAsItsUriAndNoText) {
    X11Desktop desktop;
    desktop.setClipboardFile("/tmp/活动 资料/海报 2.png");
    std::vector<std::string> targets = splitLines(xclipOutput("TARGETS").value_or(""));
    EXPECT_THAT(targets, IsSupersetOf({"TARGETS", "TIMESTAMP", "text/uri-list", "x-special/gnome-copied-files"}));
    for (const char* text : {"UTF8_STRING", "STRING", "TEXT", "text/plain", "text/plain;charset=utf-8"}) {
        EXPECT_THAT(targets, Not(Contains(text)));
        EXPECT_EQ(xclipOutput(text), std::nullopt) << text;
    }
    const std::string uri = "file:///tmp/%E6%B4%BB%E5%8A%A8%20%E8%B5%84%E6%96%99/%E6%B5%B7%E6%8A%A5%202.png";
    EXPECT_EQ(xclipOutput("text/uri-list"), uri + "\r\n");
    EXPECT_EQ(xclipOutput("x-special/gnome-copied-files"), "copy\n" + uri);
    EXPECT_EQ(desktop.clipboardText(), std::nullopt);
    EXPECT_TRUE(desktop.clipboardStillOurs());

    desktop.setClipboardText("之后的文字");
    EXPECT_EQ(xclipOutput("text/uri-list"), std::nullopt) << "a text replaces the file whole";
    EXPECT_EQ(xclipOutput("UTF8_STRING"), "之后的文字");
}

// A client reads a file when it asks for either form of it; asking what is on offer is no read.
TEST_F(X11ClipboardTest, ARequestForEitherFormOfAFileIsARead) {
    for (const char* target : {"text/uri-list", "x-special/gnome-copied-files"}) {
        X11Desktop desktop;
        desktop.setClipboardFile("/tmp/海报.png");
        ASSERT_TRUE(xclipOutput("TARGETS"));
        EXPECT_FALSE(desktop.clipboardReads().last) << target;
        const TimePoint before = desktop.now();
        ASSERT_TRUE(xclipOutput(target));
        const std::optional<TimePoint> read = desktop.clipboardReads().last;
        ASSERT_TRUE(read) << target;
        EXPECT_GE(*read, before);
        EXPECT_TRUE(desktop.clipboardReads().laterReadsSeen);
    }
}

TEST_F(X11ClipboardTest, KnowsWhenAnotherClientTookTheClipboardFromAFile) {
    X11Desktop desktop;
    desktop.setClipboardFile("/tmp/海报.png");
    ChildProcess copier({"sh", "-c", "printf other | xclip -quiet -i -selection clipboard -loops 1 2>&1"},
                        environment());
    bool taken = false;
    for (int attempt = 0; attempt < 250 && !taken; ++attempt) {
        usleep(20000);
        taken = !desktop.clipboardStillOurs();
    }
    ASSERT_TRUE(taken);
    EXPECT_EQ(desktop.clipboardText(), "other");
    EXPECT_EQ(copier.wait(kProbeLimit), 0) << "xclip served one paste and quit";
    desktop.setClipboardFile("/tmp/海报.png");
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_EQ(xclipOutput("text/uri-list"), "file:///tmp/%E6%B5%B7%E6%8A%A5.png\r\n");
}

TEST_F(X11ClipboardTest, RefusesARelativePath) {
    X11Desktop desktop;
    EXPECT_THROW(desktop.setClipboardFile("海报.png"), std::invalid_argument);
}

// The clipboard watch's two questions: is the clipboard still the tool's, and what does it hold now.
// The tool's own text is read back while its serving thread answers; another client's is read from
// that client.
TEST_F(X11ClipboardTest, KnowsWhenAnotherClientTookTheClipboardAndReadsWhatItHolds) {
    X11Desktop desktop;
    desktop.setClipboardText("本工具的文字");
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_EQ(desktop.clipboardText(), "本工具的文字");

    for (const char* other : {"别的程序的文字", "本工具的文字"}) {
        ChildProcess copier(
            {"sh", "-c",
             std::string("printf '%s' '") + other + "' | xclip -quiet -i -selection clipboard -loops 1 2>&1"},
            environment());
        bool taken = false;
        for (int attempt = 0; attempt < 250 && !taken; ++attempt) {
            usleep(20000);
            taken = !desktop.clipboardStillOurs();
        }
        ASSERT_TRUE(taken) << other;
        EXPECT_EQ(desktop.clipboardText(), other);
        EXPECT_EQ(copier.wait(kProbeLimit), 0) << "xclip served one paste and quit";
        desktop.setClipboardText("本工具的文字");
        EXPECT_TRUE(desktop.clipboardStillOurs()) << other;
    }
}

// A clipboard manager takes the clipboard from the tool and serves a text again in pieces (INCR), as
// managers do with long texts; the clipboard watch must read it whole to tell the tool's text from
// another.
struct ManagerCase {
    const char* name;
    std::string toolsText;
    std::optional<std::string> managersOwnText;  // nothing: it serves the tool's text again
    std::size_t piece;
    bool stalls;
};

void PrintTo(const ManagerCase& c, std::ostream* out) { *out << c.name; }

class ReadBackFromManager : public X11Test, public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(ReadBackFromManager, ReadsTheWholeTextOrNothing) {
    const ManagerCase& c = GetParam();
    std::vector<std::string> argv{PAKTO_CLIPBOARD_THIEF_EXE, c.managersOwnText.value_or("--the-tools-text"), "1",
                                  std::to_string(c.piece)};
    if (c.stalls) argv.push_back("stall");
    ChildProcess manager(argv, environment());
    ASSERT_EQ(manager.readLine(kProbeLimit), "ready");
    X11Desktop desktop;
    desktop.setClipboardText(c.toolsText);
    ASSERT_EQ(manager.readLine(kProbeLimit), "took");
    EXPECT_FALSE(desktop.clipboardStillOurs());

    const std::optional<std::string> read = desktop.clipboardText();
    const std::string served = c.managersOwnText.value_or(c.toolsText);
    if (c.stalls) {
        EXPECT_EQ(read, std::nullopt) << "a transfer that stops is no text";
    } else {
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size(), served.size());
        EXPECT_TRUE(*read == served);  // not EXPECT_EQ: a mismatch would print a mebibyte
        EXPECT_EQ(manager.readLine(kProbeLimit), "served " + std::to_string(served.size()) + " in pieces");
    }
    // Whatever the manager did, the next read starts afresh.
    desktop.setClipboardText("之后");
    EXPECT_EQ(desktop.clipboardText(), "之后");
}

INSTANTIATE_TEST_SUITE_P(
    X11Clipboard, ReadBackFromManager,
    ::testing::Values(ManagerCase{"TheToolsMebibyteAgain", numberedText(1u << 20), std::nullopt, 65536, false},
                      ManagerCase{"PiecesEndingOnAPieceBoundary", std::string(4096, 'x'), std::nullopt, 1024, false},
                      // Pieces of 4 bytes cut most of its 3-byte characters in two.
                      ManagerCase{"ItsOwnTextCutInsideCharacters", "本工具的文字", "别的程序的文字", 4, false},
                      ManagerCase{"StallingAfterTheFirstPiece", numberedText(8192), std::nullopt, 1024, true}),
    [](const ::testing::TestParamInfo<ManagerCase>& instance) { return std::string(instance.param.name); });

// A pasting client taken through a transfer in pieces one step at a time, so that another client can
// act in the middle of it.
class StepwiseRequestor {
public:
    explicit StepwiseRequestor(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) throw std::runtime_error("no connection to " + display);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, window_, PropertyChangeMask);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        property_ = XInternAtom(display_, "_STEPWISE_PASTE", False);
    }
    ~StepwiseRequestor() { XCloseDisplay(display_); }
    StepwiseRequestor(const StepwiseRequestor&) = delete;
    StepwiseRequestor& operator=(const StepwiseRequestor&) = delete;

    // Asks for the text; the name of the type the owner answers with ("INCR" for pieces), the
    // answer taken, which asks for the first piece.
    std::string ask() {
        XConvertSelection(display_, clipboard_, utf8_, property_, window_, CurrentTime);
        if (!awaitEvent([](const XEvent& e) { return e.type == SelectionNotify; })) return "(no answer)";
        Atom type = None;
        takeProperty(&type);
        char* name = type != None ? XGetAtomName(display_, type) : nullptr;
        const std::string typeName = name ? name : "(none)";
        if (name) XFree(name);
        return typeName;
    }
    // Its window destroyed, whatever of a transfer is under way for it.
    void vanish() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    // Asks, and its window is gone before the owner can handle the request: the server is held
    // until then, so whatever the owner sends for it is refused.
    void askAndVanish() {
        XGrabServer(display_);
        XConvertSelection(display_, clipboard_, utf8_, property_, window_, CurrentTime);
        XDestroyWindow(display_, window_);
        XUngrabServer(display_);
        XSync(display_, False);
    }
    // The next piece, taken, which asks for the one after; empty for the last, nothing when none came.
    std::optional<std::string> takePiece() {
        if (!awaitEvent([&](const XEvent& e) {
                return e.type == PropertyNotify && e.xproperty.atom == property_ &&
                       e.xproperty.state == PropertyNewValue;
            }))
            return std::nullopt;
        return takeProperty(nullptr);
    }

private:
    template <typename Wanted>
    bool awaitEvent(Wanted wanted) {
        const auto deadline = std::chrono::steady_clock::now() + kProbeLimit;
        XFlush(display_);
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (wanted(event)) return true;
            }
            pollfd watched{ConnectionNumber(display_), POLLIN, 0};
            poll(&watched, 1, 100);
        }
        return false;
    }

    std::string takeProperty(Atom* type) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, window_, property_, 0, 0x7fffffff, True, AnyPropertyType, &actualType, &format,
                           &count, &remaining, &data);
        if (type) *type = actualType;
        const std::string bytes = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : "";
        if (data) XFree(data);
        return bytes;
    }

    Display* display_;
    Window window_ = None;
    Atom clipboard_ = None, utf8_ = None, property_ = None;
};

// A requestor whose window is gone before its answer ends its own transfer only: everything sent to
// it is refused, and one under way for another requestor goes on to its end meanwhile.
TEST_F(X11ClipboardTest, ARequestorGoneBeforeItsAnswerLeavesAnotherTransferGoingOn) {
    X11Desktop desktop(1024);
    const std::string text = numberedText(8 * 1024);
    desktop.setClipboardText(text);
    StepwiseRequestor staying(display()), leaving(display());
    ASSERT_EQ(staying.ask(), "INCR");
    std::optional<std::string> piece = staying.takePiece();
    ASSERT_TRUE(piece);
    std::string received = *piece;
    leaving.askAndVanish();
    while ((piece = staying.takePiece()) && !piece->empty()) received += *piece;
    ASSERT_TRUE(piece) << "the transfer stalled after " << received.size() << " bytes";
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text);
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_EQ(xclipOutput("UTF8_STRING"), text);
}

// Two transfers in pieces at once, one requestor gone in the middle of its own: the other goes on to
// its end, and a read after both gets the whole text.
TEST_F(X11ClipboardTest, ARequestorGoneInTheMiddleOfItsTransferLeavesAnotherGoingOn) {
    X11Desktop desktop(1024);
    const std::string text = numberedText(8 * 1024);
    desktop.setClipboardText(text);
    StepwiseRequestor staying(display()), leaving(display());
    ASSERT_EQ(staying.ask(), "INCR");
    ASSERT_EQ(leaving.ask(), "INCR");
    std::optional<std::string> piece = staying.takePiece();
    ASSERT_TRUE(piece);
    std::string received = *piece;
    ASSERT_TRUE(leaving.takePiece());
    leaving.vanish();
    while ((piece = staying.takePiece()) && !piece->empty()) received += *piece;
    ASSERT_TRUE(piece) << "the transfer stalled after " << received.size() << " bytes";
    EXPECT_TRUE(received == text);
    EXPECT_TRUE(desktop.clipboardStillOurs());
    EXPECT_EQ(xclipOutput("UTF8_STRING"), text);
}

}  // namespace
}  // namespace pakto::test
