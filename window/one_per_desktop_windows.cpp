#include <windows.h>
#include <sddl.h>

#include <QCryptographicHash>
#include <QMetaObject>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "one_per_desktop.h"

namespace pakto {

namespace {

// The running Pakto answers at once from a thread of its own; the limits only end a start that would
// otherwise wait for ever on a peer that says nothing.
constexpr DWORD kReplyMs = 5000;
constexpr DWORD kRequestMs = 2000;
constexpr DWORD kBusyMs = 2000;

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
// window station and desktop, so that every user's and every desktop's Pakto has its own.
std::wstring pipeName() {
    DWORD session = 0;
    const QString user = thisUser();
    if (user.isEmpty() || !ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
    const QString desktop = userObjectName(GetProcessWindowStation()) + QLatin1Char('\\') +
                            userObjectName(GetThreadDesktop(GetCurrentThreadId()));
    const QString identity = QStringLiteral("%1|%2|%3").arg(user).arg(session).arg(desktop);
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return (QStringLiteral("\\\\.\\pipe\\pakto-") + QString::fromLatin1(hash)).toStdWString();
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

// Waits for an overlapped call on `pipe` to finish within `limitMs`, or for `cancel`; false when it
// failed, ran out of time (it is cancelled then) or was cancelled.
bool finish(HANDLE pipe, OVERLAPPED& pending, BOOL started, DWORD limitMs, HANDLE cancel = nullptr) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return GetLastError() == ERROR_PIPE_CONNECTED;
    const HANDLE events[2] = {pending.hEvent, cancel};
    const DWORD woke = WaitForMultipleObjects(cancel ? 2 : 1, events, FALSE, limitMs);
    DWORD done = 0;
    if (woke == WAIT_OBJECT_0 && GetOverlappedResult(pipe, &pending, &done, FALSE)) return true;
    CancelIoEx(pipe, &pending);
    GetOverlappedResult(pipe, &pending, &done, TRUE);
    return false;
}

QByteArray readExactly(HANDLE pipe, int size, DWORD limitMs) {
    QByteArray got(size, '\0');
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    int have = 0;
    const ULONGLONG deadline = GetTickCount64() + limitMs;
    while (have < size) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) break;
        OVERLAPPED pending{};
        pending.hEvent = event.get();
        ResetEvent(event.get());
        DWORD read = 0;
        const BOOL started = ReadFile(pipe, got.data() + have, static_cast<DWORD>(size - have), &read, &pending);
        if (!finish(pipe, pending, started, static_cast<DWORD>(deadline - now))) break;
        GetOverlappedResult(pipe, &pending, &read, FALSE);
        if (read == 0) break;
        have += static_cast<int>(read);
    }
    got.truncate(have);
    return got;
}

bool writeAll(HANDLE pipe, const QByteArray& bytes, DWORD limitMs) {
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED pending{};
    pending.hEvent = event.get();
    DWORD written = 0;
    const BOOL started = WriteFile(pipe, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, &pending);
    if (!finish(pipe, pending, started, limitMs)) return false;
    GetOverlappedResult(pipe, &pending, &written, FALSE);
    return written == static_cast<DWORD>(bytes.size());
}

// Exactly the request, and nothing after it.
bool askedForward(HANDLE pipe) {
    if (readExactly(pipe, OnePerDesktop::request().size(), kRequestMs) != OnePerDesktop::request()) return false;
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

}  // namespace

// One pipe instance at a time, served by a thread of its own, which blocks on the pipe and tells the
// window's thread of each request.
struct OnePerDesktop::Channel {
    ~Channel() {
        SetEvent(stop.get());
        if (server.joinable()) server.join();
    }
    void serve(OnePerDesktop* owner, OwnedHandle pipe);

    std::wstring name;
    PrivateAccess access;
    OwnedHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread server;
};

void OnePerDesktop::Channel::serve(OnePerDesktop* owner, OwnedHandle pipe) {
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    while (pipe) {
        OVERLAPPED pending{};
        pending.hEvent = event.get();
        ResetEvent(event.get());
        const BOOL started = ConnectNamedPipe(pipe.get(), &pending);
        if (!finish(pipe.get(), pending, started, INFINITE, stop.get())) {
            if (WaitForSingleObject(stop.get(), 0) == WAIT_OBJECT_0) return;
        } else if (peerIsThisUser(pipe.get(), false) && askedForward(pipe.get()) &&
                   writeAll(pipe.get(), reply(), kRequestMs)) {
            FlushFileBuffers(pipe.get());
            QMetaObject::invokeMethod(
                owner, [owner] { emit owner->startedAgain(); }, Qt::QueuedConnection);
        }
        DisconnectNamedPipe(pipe.get());
    }
}

OnePerDesktop::OnePerDesktop(QObject* parent) : QObject(parent) {}
OnePerDesktop::~OnePerDesktop() = default;

OnePerDesktop::Start OnePerDesktop::handOver() {
    const std::wstring name = pipeName();
    if (name.empty()) return Start::First;
    OwnedHandle pipe(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (pipe.get() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY &&
        WaitNamedPipeW(name.c_str(), kBusyMs))
        pipe.reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    // Nobody listening: this one is the first. A listener of another user is no Pakto of ours.
    if (pipe.get() == INVALID_HANDLE_VALUE || !peerIsThisUser(pipe.get(), true)) return Start::First;
    // This process was started by the user and may hand the foreground on; the running one takes it
    // when it comes forward.
    AllowSetForegroundWindow(peerProcess(pipe.get(), true));
    if (!writeAll(pipe.get(), request(), kRequestMs)) return Start::NoAnswer;
    return readExactly(pipe.get(), reply().size(), kReplyMs) == reply() ? Start::HandedOver : Start::NoAnswer;
}

// The first instance of the name is this one's, or the name is another's: a Pakto that started at the
// same moment, or a program of another user that took it first, and then Pakto runs alone.
bool OnePerDesktop::listen() {
    auto channel = std::make_unique<Channel>();
    channel->name = pipeName();
    if (channel->name.empty() || !channel->access.descriptor) return false;
    OwnedHandle pipe(createPipe(channel->name, channel->access, true));
    if (pipe.get() == INVALID_HANDLE_VALUE) return false;
    Channel* serving = channel.get();
    channel->server =
        std::thread([this, serving, first = pipe.release()] { serving->serve(this, OwnedHandle(first)); });
    channel_ = std::move(channel);
    return true;
}

}  // namespace pakto
