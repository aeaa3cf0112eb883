#pragma once
// The stand-in client's window: a chat list with a search field on the left, the open chat's name,
// history and message input on the right. It gives exactly the replies the tool relies on from a
// real client and nothing more:
//   left click anywhere  raises the window and takes the keyboard focus (see ClickActivation)
//   Ctrl+F               focuses the search field
//   Ctrl+V               inserts the system clipboard's text into the focused field
//   Enter in search      opens the chat named exactly as typed (new if unknown) and focuses its input
//   Ctrl+Enter in input  sends the input's text to the open chat
// Clicking a chat in the list does not open it: the tool never does that, and a rehearsal that
// reacted to it could hide a mistake the real run would make.

#include "chat_store.h"
#include "transcript.h"

#include <QWidget>

#include <optional>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace pakto::standin {

class StandinWindow : public QWidget {
    Q_OBJECT

public:
    // `transcript` may be null; when given it must outlive the window.
    explicit StandinWindow(TranscriptWriter* transcript);

    // Called for every left click inside the window, once it has been raised and activated.
    void recordFocusByClick();

signals:
    // A message went out to the open chat (after its reply was recorded).
    void messageSent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildChatColumn();
    QWidget* buildConversationColumn();

    bool handleSearchKey(QKeyEvent* event);
    bool handleMessageKey(QKeyEvent* event);

    void focusSearch();
    void pasteClipboardInto(QWidget* field, const char* fieldName);
    void openSearchedChat();
    void sendTypedMessage();

    void showChatList();
    void showOpenChat();
    void record(ReplyKind kind, std::optional<std::string> field, std::optional<std::string> text);

    ChatStore store_;
    TranscriptWriter* transcript_;

    QLineEdit* search_ = nullptr;
    QListWidget* chatList_ = nullptr;
    QLabel* chatHeader_ = nullptr;
    QListWidget* history_ = nullptr;
    QPlainTextEdit* messageInput_ = nullptr;
};

}  // namespace pakto::standin
