#include <windows.h>
#include <sddl.h>

#include <QCryptographicHash>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <thread>
#include <vector>

#include "one_per_desktop.h"
#include "one_per_desktop_names_windows.h"

namespace pakto {

namespace {

// A peer of this user slower than this to send its request, or to read the reply, is dropped.
constexpr DWORD kRequestMs = 2000;
constexpr DWORD kReplyMs = 5000;
// One wait for a busy pipe, within the start's deadline.
constexpr DWORD kBusyMs = 50;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, from its token; empty when it cannot be read.
std::vector<BYTE> tokenUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    const OwnedHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    return buffer;
}

PSID sidOf(std::vector<BYTE>& user) { return reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid; }

QString thisUser() {
    std::vector<BYTE> user = tokenUser(GetCurrentProcess());
    if (user.empty()) return QString();
    LPWSTR text = nullptr;
    if (!ConvertSidToStringSidW(sidOf(user), &text)) return QString();
    const QString sid = QString::fromWCharArray(text);
    LocalFree(text);
    return sid;
}

QString userObjectName(HANDLE object) {
    wchar_t name[256] = {};
    DWORD needed = 0;
    if (!GetUserObjectInformationW(object, UOI_NAME, name, sizeof name - sizeof(wchar_t), &needed)) return QString();
    return QString::fromWCharArray(name);
}

// Pipe names are seen by the whole machine: the name holds this user, this logon session, and this
// window station and desktop, so that every user's and every desktop's Pakto has its own. The claim's
// mutex has the same name in the session's own namespace. Empty when the user cannot be read.
std::wstring nameIn(const QString& space) {
    DWORD session = 0;
    const QString user = thisUser();
    if (user.isEmpty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
    const QString desktop = userObjectName(GetProcessWindowStation()) + QLatin1Char('\\') +
                            userObjectName(GetThreadDesktop(GetCurrentThreadId()));
    const QString identity = QStringLiteral("%1|%2|%3").arg(user).arg(session).arg(desktop);
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return (space + QStringLiteral("pakto-") + QString::fromLatin1(hash)).toStdWString();
}


DWORD peerProcess(HANDLE pipe, bool peerIsServer) {
    ULONG pid = 0;
    const BOOL known = peerIsServer ? GetNamedPipeServerProcessId(pipe, &pid) : GetNamedPipeClientProcessId(pipe, &pid);
    return known ? pid : 0;
}

// The peer runs as this user, in this session.
bool peerIsThisUser(HANDLE pipe, bool peerIsServer) {
    const DWORD pid = peerProcess(pipe, peerIsServer);
    DWORD peerSession = 0, ownSession = 0;
    if (pid == 0 || !ProcessIdToSessionId(pid, &peerSession) ||
        !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) || peerSession != ownSession)
        return false;
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return false;
    std::vector<BYTE> peer = tokenUser(process.get());
    std::vector<BYTE> own = tokenUser(GetCurrentProcess());
    return !peer.empty() && !own.empty() && EqualSid(sidOf(peer), sidOf(own));
}

enum class Io { Done, TimedOut, Failed };

// Waits for an overlapped call on `pipe` to finish within `limitMs`, or for `cancel`; a call that did
// not finish is cancelled.
Io finish(HANDLE pipe, OVERLAPPED& pending, BOOL started, DWORD limitMs, HANDLE cancel = nullptr) {
    if (!started && GetLastError() != ERROR_IO_PENDING)
        return GetLastError() == ERROR_PIPE_CONNECTED ? Io::Done : Io::Failed;
    const HANDLE events[2] = {pending.hEvent, cancel};
    const DWORD woke = WaitForMultipleObjects(cancel ? 2 : 1, events, FALSE, limitMs);
    DWORD done = 0;
    if (woke == WAIT_OBJECT_0) return GetOverlappedResult(pipe, &pending, &done, FALSE) ? Io::Done : Io::Failed;
    CancelIoEx(pipe, &pending);
    GetOverlappedResult(pipe, &pending, &done, TRUE);
    return woke == WAIT_TIMEOUT ? Io::TimedOut : Io::Failed;
}

DWORD millisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<DWORD>(left.count());
}

struct Received {
    QByteArray bytes;
    bool closed = false;  // the peer went away rather than running out of time
};

Received readExactly(HANDLE pipe, int size, DWORD limitMs, HANDLE cancel = nullptr) {
    Received got;
    QByteArray buffer(size, '\0');
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (got.bytes.size() < size) {
        OVERLAPPED pending{};
        pending.hEvent = event.get();
        ResetEvent(event.get());
        DWORD read = 0;
        const BOOL started =
            ReadFile(pipe, buffer.data(), static_cast<DWORD>(size - got.bytes.size()), &read, &pending);
        const Io io = finish(pipe, pending, started, millisecondsUntil(deadline), cancel);
        if (io == Io::Done) GetOverlappedResult(pipe, &pending, &read, FALSE);
        if (io == Io::Failed || (io == Io::Done && read == 0)) got.closed = true;
        if (io != Io::Done || read == 0) break;
        got.bytes.append(buffer.constData(), static_cast<int>(read));
    }
    return got;
}

bool writeAll(HANDLE pipe, const QByteArray& bytes, DWORD limitMs) {
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED pending{};
    pending.hEvent = event.get();
    DWORD written = 0;
    const BOOL started = WriteFile(pipe, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, &pending);
    if (finish(pipe, pending, started, limitMs) != Io::Done) return false;
    GetOverlappedResult(pipe, &pending, &written, FALSE);
    return written == static_cast<DWORD>(bytes.size());
}

// Exactly the request, and nothing after it.
bool askedForward(HANDLE pipe, HANDLE cancel) {
    if (readExactly(pipe, OnePerDesktop::request().size(), kRequestMs, cancel).bytes != OnePerDesktop::request())
        return false;
    DWORD more = 0;
    return PeekNamedPipe(pipe, nullptr, 0, nullptr, &more, nullptr) && more == 0;
}

// Only this user may open the pipe: one entry for this user's SID, no other, none inherited.
struct PrivateAccess {
    PrivateAccess() {
        const QString sddl = QStringLiteral("D:P(A;;GA;;;%1)").arg(thisUser());
        if (thisUser().isEmpty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                                        reinterpret_cast<LPCWSTR>(sddl.utf16()), SDDL_REVISION_1, &descriptor, nullptr))
            descriptor = nullptr;
        attributes.nLength = sizeof attributes;
        attributes.lpSecurityDescriptor = descriptor;
        attributes.bInheritHandle = FALSE;
    }
    ~PrivateAccess() {
        if (descriptor) LocalFree(descriptor);
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    SECURITY_ATTRIBUTES attributes{};
};

HANDLE createPipe(const std::wstring& name, PrivateAccess& access, bool first) {
    const DWORD mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    return CreateNamedPipeW(name.c_str(), mode,
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                            PIPE_UNLIMITED_INSTANCES, 64, 64, 0, &access.attributes);
}

void say(const char* line) { std::fprintf(stderr, "%s\n", line); }

HANDLE openPipe(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
}

}  // namespace

std::wstring desktopPipeName() { return nameIn(QStringLiteral("\\\\.\\pipe\\")); }
std::wstring desktopClaimName() { return nameIn(QStringLiteral("Local\\")); }

// A thread waits for each connection on the instance that listens, and makes the next instance before
// it hands the connected one on, so that the name never lapses (the first instance's flag then lets no
// other start claim it) and a peer that says nothing holds one instance, not the channel. Each
// connected instance is read on a thread of its own.
struct OnePerDesktop::Channel {
    ~Channel() {
        SetEvent(stop.get());
        if (server.joinable()) server.join();
        for (Answering& each : answering) each.thread.join();
    }
    void serve(OnePerDesktop* owner, OwnedHandle listening);
    void answer(OnePerDesktop* owner, HANDLE connected);

    // Held for the process's life, and gone with it however it ends, as the Linux channel's lock: the
    // claim does not rest on the pipe's first-instance flag alone, which Wine does not keep to.
    OwnedHandle claim;
    std::wstring name;
    PrivateAccess access;
    OwnedHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread server;
    // Started and joined only by the server's thread and then the destructor.
    // A thread that has answered is joined when the next connection comes, so that a peer that
    // connects again and again costs no more than the connections it holds.
    struct Answering {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Answering> answering;
    void joinThoseThatAnswered();
};

void OnePerDesktop::Channel::serve(OnePerDesktop* owner, OwnedHandle listening) {
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    while (true) {
        OVERLAPPED pending{};
        pending.hEvent = event.get();
        ResetEvent(event.get());
        const BOOL started = ConnectNamedPipe(listening.get(), &pending);
        const Io connected = finish(listening.get(), pending, started, INFINITE, stop.get());
        if (WaitForSingleObject(stop.get(), 0) == WAIT_OBJECT_0) return;
        OwnedHandle next(connected == Io::Done ? createPipe(name, access, false) : INVALID_HANDLE_VALUE);
        if (next.get() == INVALID_HANDLE_VALUE) {
            // No second instance: this one is served here and listens again, as the name's only one.
            if (connected == Io::Done) answer(owner, listening.get());
            DisconnectNamedPipe(listening.get());
            continue;
        }
        joinThoseThatAnswered();
        const auto done = std::make_shared<std::atomic<bool>>(false);
        answering.push_back({std::thread([this, owner, done, handed = listening.release()] {
                                 {
                                     const OwnedHandle owned(handed);
                                     answer(owner, owned.get());
                                 }
                                 done->store(true);
                             }),
                             done});
        listening = std::move(next);
    }
}

void OnePerDesktop::Channel::joinThoseThatAnswered() {
    for (auto each = answering.begin(); each != answering.end();) {
        if (!each->done->load()) {
            ++each;
            continue;
        }
        each->thread.join();
        each = answering.erase(each);
    }
}

// The reply goes out once the window's thread has taken the request, so that a Pakto whose window
// hangs answers nothing and the start says so; the instance stays open until the peer has read it.
void OnePerDesktop::Channel::answer(OnePerDesktop* owner, HANDLE connected) {
    if (!peerIsThisUser(connected, false) || !askedForward(connected, stop.get())) return;
    const auto taken = std::make_shared<OwnedHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    QMetaObject::invokeMethod(
        owner,
        [owner, taken] {
            emit owner->startedAgain();
            SetEvent(taken->get());
        },
        Qt::QueuedConnection);
    const HANDLE events[2] = {taken->get(), stop.get()};
    if (WaitForMultipleObjects(2, events, FALSE, kReplyMs) != WAIT_OBJECT_0) return;
    if (writeAll(connected, reply(), kRequestMs)) readExactly(connected, 1, kReplyMs, stop.get());
}

OnePerDesktop::OnePerDesktop(QObject* parent) : QObject(parent) {}
OnePerDesktop::~OnePerDesktop() = default;

void OnePerDesktop::release() { channel_.reset(); }

// The first instance of the name is this one's, or another start's that claimed it first.
OnePerDesktop::Claim OnePerDesktop::claim() {
    auto channel = std::make_unique<Channel>();
    channel->name = desktopPipeName();
    if (channel->name.empty() || !channel->access.descriptor) {
        say("Pakto：无法确定本用户的身份，本次启动不检查是否已有 Pakto 在运行。");
        return Claim::Unavailable;
    }
    channel->claim.reset(CreateMutexW(&channel->access.attributes, FALSE, desktopClaimName().c_str()));
    if (!channel->claim) {
        if (GetLastError() == ERROR_ACCESS_DENIED) return Claim::Taken;
        say("Pakto：无法建立这个桌面的标记，本次启动不检查是否已有 Pakto 在运行。");
        return Claim::Unavailable;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) return Claim::Taken;
    OwnedHandle first(createPipe(channel->name, channel->access, true));
    if (first.get() == INVALID_HANDLE_VALUE) {
        // The claim still keeps a second window away: later starts find no answer and say so.
        say("Pakto：无法建立与以后启动的 Pakto 联系的管道。");
        channel_ = std::move(channel);
        return Claim::Won;
    }
    Channel* serving = channel.get();
    channel->server =
        std::thread([this, serving, handed = first.release()] { serving->serve(this, OwnedHandle(handed)); });
    channel_ = std::move(channel);
    return Claim::Won;
}

// A busy pipe is waited for, a little at a time, and never taken for a desktop where nobody runs.
OnePerDesktop::Answer OnePerDesktop::ask(std::chrono::steady_clock::time_point deadline) {
    const std::wstring name = desktopPipeName();
    if (name.empty()) return Answer::NotYet;
    OwnedHandle pipe(openPipe(name));
    if (pipe.get() == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_PIPE_BUSY)
            WaitNamedPipeW(name.c_str(), std::min<DWORD>(millisecondsUntil(deadline), kBusyMs));
        return Answer::NotYet;
    }
    // Only this user may open the pipe this user's Pakto makes: another's there answers for no Pakto.
    if (!peerIsThisUser(pipe.get(), true)) return Answer::Silent;
    // This process was started by the user and may hand the foreground on; the running one takes it
    // when it comes forward.
    AllowSetForegroundWindow(peerProcess(pipe.get(), true));
    if (!writeAll(pipe.get(), request(), millisecondsUntil(deadline))) return Answer::NotYet;
    const Received got = readExactly(pipe.get(), reply().size(), millisecondsUntil(deadline));
    if (got.bytes == reply()) return Answer::Answered;
    return got.closed ? Answer::NotYet : Answer::Silent;
}

}  // namespace pakto
