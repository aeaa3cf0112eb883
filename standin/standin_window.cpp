/*
 * Builds the rehearsal window and passes keys, clicks and text between Qt's widgets and the
 * ChatClient, which decides what they do. Named keys of the two fields arrive through eventFilter
 * and Ctrl+F through a shortcut, and both end in client_.key(). The client acts on the window
 * through the ClientView overrides and hands its replies to recordReply, which writes them before
 * it emits a signal. The chat list and history hold no state of their own: chatsChanged redraws
 * them from the client's store.
 */
#include "standin_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

#include <thread>

namespace pakto::standin {

namespace {

std::string toUtf8(const QString& text) { return text.toStdString(); }

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// The Enter of the number pad carries the keypad modifier; it is the same key to the user.
Qt::KeyboardModifiers chordModifiers(const QKeyEvent* event) { return event->modifiers() & ~Qt::KeypadModifier; }

// Ctrl+F is the window's shortcut, not a key of a field, so it is not named here.
std::optional<ClientKey> clientKeyOf(const QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        return ClientKey::SelectAll;
    }
    // matches() accepts each binding the platform has for the action, so on Windows and X11
    // Shift+Insert is a paste too.
    if (event->matches(QKeySequence::Paste)) {
        return ClientKey::Paste;
    }
    if (!isEnter(event)) {
        return std::nullopt;
    }
    // The modifiers must match exactly: Ctrl+Shift+Enter falls to the default, while Ctrl with the
    // number pad's Enter has lost its keypad flag and counts as ControlEnter.
    switch (chordModifiers(event)) {
        case Qt::NoModifier: return ClientKey::Enter;
        case Qt::ControlModifier: return ClientKey::ControlEnter;
        default: return ClientKey::OtherEnter;
    }
}

// The label is created without a parent; the column whose layout it is added to becomes its owner.
QLabel* captionLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setContentsMargins(8, 6, 8, 2);
    label->setStyleSheet(QStringLiteral("color: #666;"));
    return label;
}

// A list that only shows: it never takes the focus and never selects, so a click on it changes
// nothing but the focus of the window as a whole.
QListWidget* displayOnlyList() {
    auto* list = new QListWidget;
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Together with ElideNone this breaks a long message over several lines instead of cutting it
    // off with an ellipsis.
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

QString chatListEntry(const Chat& chat) {
    return QStringLiteral("%1（%2 条消息）").arg(fromUtf8(chat.name)).arg(chat.messages.size());
}

QString chatTooltip(const Chat& chat) {
    QStringList lines;
    for (std::size_t i = 0; i < chat.messages.size(); ++i) {
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(fromUtf8(chat.messages[i]));
    }
    // Qt shows no tooltip for an empty text, so a chat without messages gets a sentence instead.
    return lines.isEmpty() ? QStringLiteral("尚无消息") : lines.join(QLatin1Char('\n'));
}

}  // namespace

// client_ is constructed before the widget pointers are initialised, so its constructor may keep
// the view and the callback but must not call them.
StandinWindow::StandinWindow(TranscriptWriter* transcript)
    : transcript_(transcript), client_(*this, [this](TranscriptEntry entry) { recordReply(std::move(entry)); }) {
    setWindowTitle(QStringLiteral("Pakto 演练用客户端"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factors share the width 2 to 3: of 1000 pixels the chats get about 400 and the
    // conversation 600, if the minimum sizes allow it.
    layout->addWidget(buildChatColumn(), 2);
    layout->addWidget(buildConversationColumn(), 3);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    // The field is looked up when the shortcut fires; with the focus in neither field the client
    // gets nullopt.
    connect(find, &QShortcut::activated, this, [this] { client_.key(ClientKey::Find, focusedField()); });

    // Both calls write into widgets that the two build methods create, so they have to come after
    // them.
    showChatList();
    showOpenChat();
}

QWidget* StandinWindow::buildChatColumn() {
    auto* column = new QWidget;
    column->setStyleSheet(QStringLiteral("background: #ececec;"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tool clicks at (16,16) to bring the client forward; this plain header is what lies there,
    // so that click moves no focus inside the window and triggers nothing.
    auto* title = new QLabel(QStringLiteral("Pakto 演练用客户端"));
    // With no margins above it the header starts at the window's top edge, so a height of at least
    // 48 covers y = 16.
    title->setMinimumHeight(48);
    title->setContentsMargins(12, 0, 12, 0);
    title->setStyleSheet(QStringLiteral("background: #2e7d32; color: white; font-weight: bold;"));
    layout->addWidget(title);

    layout->addWidget(captionLabel(QStringLiteral("搜索")));
    search_ = new QLineEdit;
    search_->setPlaceholderText(QStringLiteral("输入联系人名称，回车打开聊天"));
    search_->setStyleSheet(QStringLiteral("background: white; margin: 0 8px; padding: 4px;"));
    search_->installEventFilter(this);
    layout->addWidget(search_);

    layout->addWidget(captionLabel(QStringLiteral("聊天")));
    chatList_ = displayOnlyList();
    layout->addWidget(chatList_, 1);
    return column;
}

QWidget* StandinWindow::buildConversationColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    chatHeader_ = new QLabel;
    chatHeader_->setMinimumHeight(48);
    chatHeader_->setContentsMargins(12, 0, 12, 0);
    chatHeader_->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold;"
                       "border-bottom: 1px solid #ccc;"));
    layout->addWidget(chatHeader_);

    layout->addWidget(captionLabel(QStringLiteral("消息")));
    history_ = displayOnlyList();
    history_->setSpacing(4);  // each message its own bubble, so a two-line message reads as one
    layout->addWidget(history_, 1);

    layout->addWidget(captionLabel(QStringLiteral("输入（Enter 换行，Ctrl+Enter 发送）")));
    messageInput_ = new QPlainTextEdit;
    // The cap leaves the remaining height to the history, which has the stretch.
    messageInput_->setMaximumHeight(140);
    messageInput_->installEventFilter(this);
    layout->addWidget(messageInput_);
    return column;
}

// Sees a field's key presses before the field does. Returning true keeps the key from the field; a
// key without a ClientKey, or one for which the client returns false, goes on to Qt's own
// handling.
bool StandinWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == search_ || watched == messageInput_)) {
        const std::optional<ClientKey> key = clientKeyOf(static_cast<QKeyEvent*>(event));
        if (key && client_.key(*key, watched == search_ ? Field::Search : Field::Message)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StandinWindow::recordFocusByClick() { client_.click(); }

std::optional<Field> StandinWindow::focusedField() const {
    if (search_->hasFocus()) {
        return Field::Search;
    }
    if (messageInput_->hasFocus()) {
        return Field::Message;
    }
    return std::nullopt;
}

void StandinWindow::recordReply(TranscriptEntry entry) {
    // Kind and text are copied out first, because the entry is moved into the writer and can't be
    // relied on afterwards.
    const ReplyKind kind = entry.kind;
    const QString text = fromUtf8(entry.text.value_or(""));
    if (transcript_) {
        transcript_->write(std::move(entry));
    }
    if (kind == ReplyKind::Send) {
        emit messageSent();
    }
    if (kind == ReplyKind::Open) {
        emit chatOpened(text);
    }
}

// Gives a value for both fields, so an empty field is "" and not nullopt.
std::optional<std::string> StandinWindow::text(Field field) const {
    return toUtf8(field == Field::Search ? search_->text() : messageInput_->toPlainText());
}

void StandinWindow::setText(Field field, const std::string& text) {
    if (field == Field::Search) {
        search_->setText(fromUtf8(text));
        return;
    }
    messageInput_->setPlainText(fromUtf8(text));
    // setPlainText leaves the cursor at the start; without this move, further typing would go in
    // front of the restored text.
    messageInput_->moveCursor(QTextCursor::End);
}

void StandinWindow::selectAll(Field field) {
    if (field == Field::Search) {
        search_->selectAll();
    } else {
        messageInput_->selectAll();
    }
}

// Both inserts replace the selection, or insert at the cursor if there is none: "x" into a fully
// selected "abc" leaves "x", and with the cursor at the end "abcx".
void StandinWindow::replaceSelection(Field field, const std::string& text) {
    if (field == Field::Search) {
        search_->insert(fromUtf8(text));
    } else {
        messageInput_->insertPlainText(fromUtf8(text));
    }
}

void StandinWindow::focus(Field field) {
    if (field == Field::Search) {
        // For this reason QLineEdit selects its text on gaining the focus, so typing replaces the
        // previous search.
        search_->setFocus(Qt::ShortcutFocusReason);
    } else {
        messageInput_->setFocus(Qt::OtherFocusReason);
    }
}

// From the system clipboard, like the fields' own paste.
std::optional<std::string> StandinWindow::clipboardText() { return toUtf8(QGuiApplication::clipboard()->text()); }

// The file managers' copy offers text/uri-list, which Qt reads as URLs; a link copied from a browser
// names no local file and pastes as its text.
std::vector<std::string> StandinWindow::clipboardFiles() {
    std::vector<std::string> files;
    // The clipboard owns this object, so it is used only within this call and not kept.
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    if (!offered || !offered->hasUrls()) {
        return files;
    }
    for (const QUrl& url : offered->urls()) {
        if (url.isLocalFile()) {
            files.push_back(toUtf8(url.toLocalFile()));
        }
    }
    return files;
}

// Sleeping on the GUI thread is what makes the window busy: the event loop stands still, so input
// stays queued and nothing repaints. A timer would let keys through.
void StandinWindow::stayBusy(std::chrono::milliseconds busy) { std::this_thread::sleep_for(busy); }

void StandinWindow::chatsChanged() {
    showChatList();
    showOpenChat();
}

void StandinWindow::showChatList() {
    chatList_->clear();
    const ChatStore& store = client_.chats();
    const auto& chats = store.chats();
    for (std::size_t i = 0; i < chats.size(); ++i) {
        // Passing the list to the constructor appends the item and makes the list its owner;
        // clear() deletes it at the next redraw.
        auto* item = new QListWidgetItem(chatListEntry(chats[i]), chatList_);
        item->setToolTip(chatTooltip(chats[i]));
        if (store.openIndex() == i) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(QColor(0xc8, 0xe6, 0xc9));
        }
    }
}

// The input's text is the client's to set (the open chat's draft); this shows the rest.
void StandinWindow::showOpenChat() {
    const Chat* chat = client_.chats().openChat();
    chatHeader_->setText(chat ? fromUtf8(chat->name) : QStringLiteral("未打开聊天"));
    // A disabled widget can't take the focus, so the first chat opened must be shown here before
    // focus(Field::Message) has an effect.
    messageInput_->setEnabled(chat != nullptr);
    // Cleared before the early return, so no messages of an earlier chat remain when none is open.
    history_->clear();
    if (!chat) {
        return;
    }
    for (const std::string& message : chat->messages) {
        auto* item = new QListWidgetItem(fromUtf8(message), history_);
        item->setBackground(QColor(0xdc, 0xf8, 0xc6));
    }
    // The rebuilt list would otherwise stand at its top, with the newest message possibly out of
    // sight.
    history_->scrollToBottom();
}

}  // namespace pakto::standin
