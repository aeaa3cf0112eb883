#pragma once
// One Pakto per desktop. Two batches on one desktop would interleave their keys and clipboard writes
// in one client, and texts would reach the wrong chat; so Pakto started a second time on the same
// desktop (the same X display; on Windows the same logon session and desktop) hands over to the one
// that runs and ends. What the running one does then is the window's business.
//
// The channel lives where only this user can reach it: on Linux a socket in the user's private
// runtime folder, on Windows a named pipe that only this user may open and only from this machine.
// The peer's user is checked again on every connection. It carries one fixed request of a few bytes
// and one fixed reply; anything else is dropped unanswered and never shown.

#include <QByteArray>
#include <QObject>
#include <memory>

namespace pakto {

class OnePerDesktop : public QObject {
    Q_OBJECT

public:
    // What starting here found: another Pakto took over; none runs, and this one goes on; or one runs
    // that did not answer, and this one must not open a second window either.
    enum class Start { HandedOver, First, NoAnswer };

    explicit OnePerDesktop(QObject* parent = nullptr);
    ~OnePerDesktop() override;
    OnePerDesktop(const OnePerDesktop&) = delete;
    OnePerDesktop& operator=(const OnePerDesktop&) = delete;

    // Asks the Pakto already running on this desktop to come forward; returns at once when none runs.
    static Start handOver();
    // Listens for later starts; false when the channel could not be opened, and Pakto then runs alone.
    bool listen();

    // The one request and its one reply.
    static const QByteArray& request();
    static const QByteArray& reply();

signals:
    // On this object's thread: a later start on this desktop asked for the window.
    void startedAgain();

private:
    struct Channel;
    std::unique_ptr<Channel> channel_;
};

}  // namespace pakto
