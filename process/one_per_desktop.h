#pragma once
// One Pakto per desktop. Two batches on one desktop would interleave their keys and clipboard writes
// in one client, and texts would reach the wrong chat; so Pakto started a second time on the same
// desktop (the same X display; on Windows the same logon session and desktop) hands over to the one
// that runs and ends. What the running one does then is the window's business.
//
// A start claims the desktop's name first, in one step that only one start can win: on Linux a lock
// on a file beside the socket, on Windows a mutex of the logon session, each held for the process's
// life, so that the system frees it however the process ends. Only a start that lost looks for the
// owner, and asks it again while the owner is still coming up, until a deadline.
//
// The channel lives where only this user can reach it: on Linux a socket in a folder chosen from the
// user (never from the environment, which sudo, ssh and autostart entries change), on Windows a named
// pipe that only this user may open and only from this machine. The peer's user is checked again on
// every connection. It carries one fixed request of a few bytes and one fixed reply, which goes out
// once the window's thread has taken the request; anything else is dropped unanswered and never shown.
// The requests are read on a thread of the channel's own, so a peer that says nothing costs the window
// nothing.

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <memory>

namespace pakto {

class OnePerDesktop : public QObject {
    Q_OBJECT

public:
    // What starting here found: another Pakto took over; none runs, and this one goes on; or one runs
    // that did not answer, and this one must not open a second window either.
    enum class Start { HandedOver, First, NoAnswer };

    // How long a start waits for the Pakto that holds the desktop, its coming up included.
    static constexpr std::chrono::milliseconds kAnswerLimit{5000};

    explicit OnePerDesktop(QObject* parent = nullptr);
    ~OnePerDesktop() override;
    OnePerDesktop(const OnePerDesktop&) = delete;
    OnePerDesktop& operator=(const OnePerDesktop&) = delete;

    // Claims this desktop and listens for later starts (First), or asks the Pakto that holds it to come
    // forward. Where the channel cannot be had at all, standard error says why, and Pakto runs alone.
    Start start(std::chrono::milliseconds answerLimit = kAnswerLimit);
    // Gives the desktop's name up at once, for a process about to end without running its destructors.
    void release();

    // The one request and its one reply.
    static const QByteArray& request();
    static const QByteArray& reply();

signals:
    // On this object's thread: a later start on this desktop asked for the window.
    void startedAgain();

private:
    enum class Claim { Won, Taken, Unavailable };
    // Answered; Silent: the owner was reached and did not answer in time; NotYet: no owner could be
    // reached, or it went away before answering, so the claim is tried again.
    enum class Answer { Answered, Silent, NotYet };
    Claim claim();
    Answer ask(std::chrono::steady_clock::time_point deadline);

    struct Channel;
    std::unique_ptr<Channel> channel_;
};

}  // namespace pakto
