#pragma once
// The stand-in client's window: a chat list with a search field on the left, the open chat's name,
// history and message input on the right. What the client does is the ChatClient's (chat_client.h);
// the window names Qt's keys for it, in Qt's terms, and shows its chats:
//   Ctrl+F               (QKeySequence::Find, anywhere in the window)
//   Ctrl+A, Ctrl+V       (QKeySequence::SelectAll and Paste, in either field)
//   Enter                with no modifier besides the number pad's
//   Ctrl+Enter           with Ctrl alone; any other Enter is another one
// A left click anywhere raises the window and takes the keyboard focus (see ClickActivation).
// Clicking a chat in the list does not open it: the tool never does that, and a rehearsal that
// reacted to it could hide a mistake the real run would make.

#include "chat_client.h"
#include "transcript.h"

#include <QWidget>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace pakto::standin {

class StandinWindow : public QWidget, private ClientView {
    Q_OBJECT

public:
    // `transcript` may be null; when given it must outlive the window.
    explicit StandinWindow(TranscriptWriter* transcript);

    // The client's rules, for their settings: while it is busy (a slow open, the time after a send) the
    // window handles no input, the keys that come meanwhile wait their turn, and a Ctrl+V among them
    // reads the clipboard only when it is handled.
    ChatClient& client() { return client_; }

    // Called for every left click inside the window, once it has been raised and activated.
    void recordFocusByClick();

signals:
    // A message went out to the open chat (after its reply was recorded).
    void messageSent();
    // The chat named `name` (as searched for) was opened (after its reply was recorded).
    void chatOpened(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildChatColumn();
    QWidget* buildConversationColumn();

    std::optional<Field> focusedField() const;
    void recordReply(TranscriptEntry entry);
    void showChatList();
    void showOpenChat();

    // The client's view of the window's fields.
    std::optional<std::string> text(Field field) const override;
    void setText(Field field, const std::string& text) override;
    void selectAll(Field field) override;
    void replaceSelection(Field field, const std::string& text) override;
    void focus(Field field) override;
    std::optional<std::string> clipboardText() override;
    std::vector<std::string> clipboardFiles() override;
    void stayBusy(std::chrono::milliseconds busy) override;
    void chatsChanged() override;

    TranscriptWriter* transcript_;
    ChatClient client_;

    QLineEdit* search_ = nullptr;
    QListWidget* chatList_ = nullptr;
    QLabel* chatHeader_ = nullptr;
    QListWidget* history_ = nullptr;
    QPlainTextEdit* messageInput_ = nullptr;
};

}  // namespace pakto::standin
