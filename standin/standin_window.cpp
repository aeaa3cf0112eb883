#include "standin_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace pakto::standin {

namespace {

std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The Enter of the number pad carries the keypad modifier; it is the same key to the user.
Qt::KeyboardModifiers chordModifiers(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

QLabel* captionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setContentsMargins(8, 6, 8, 2);
    label->setStyleSheet(QStringLiteral("color: #666;"));
    return label;
}

// A list that only shows: it never takes the focus and never selects, so a click on it changes
// nothing but the focus of the window as a whole.
QListWidget* displayOnlyList()
{
    auto* list = new QListWidget;
    list->setFocusPolicy(Qt::NoFocus);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

QString chatListEntry(const Chat& chat)
{
    return QStringLiteral("%1（%2 条消息）").arg(fromUtf8(chat.name)).arg(chat.messages.size());
}

QString chatTooltip(const Chat& chat)
{
    QStringList lines;
    for (std::size_t i = 0; i < chat.messages.size(); ++i) {
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(fromUtf8(chat.messages[i]));
    }
    return lines.isEmpty() ? QStringLiteral("尚无消息") : lines.join(QLatin1Char('\n'));
}

}  // namespace

StandinWindow::StandinWindow(TranscriptWriter* transcript) : transcript_(transcript)
{
    setWindowTitle(QStringLiteral("Pakto 演练用客户端"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildChatColumn(), 2);
    layout->addWidget(buildConversationColumn(), 3);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, &StandinWindow::focusSearch);

    showChatList();
    showOpenChat();
}

QWidget* StandinWindow::buildChatColumn()
{
    auto* column = new QWidget;
    column->setStyleSheet(QStringLiteral("background: #ececec;"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The tool clicks at (16,16) to bring the client forward; this plain header is what lies there,
    // so that click moves no focus inside the window and triggers nothing.
    auto* title = new QLabel(QStringLiteral("Pakto 演练用客户端"));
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

QWidget* StandinWindow::buildConversationColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    chatHeader_ = new QLabel;
    chatHeader_->setMinimumHeight(48);
    chatHeader_->setContentsMargins(12, 0, 12, 0);
    chatHeader_->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"
                                              "border-bottom: 1px solid #ccc;"));
    layout->addWidget(chatHeader_);

    layout->addWidget(captionLabel(QStringLiteral("消息")));
    history_ = displayOnlyList();
    history_->setSpacing(4);  // each message its own bubble, so a two-line message reads as one
    layout->addWidget(history_, 1);

    layout->addWidget(captionLabel(QStringLiteral("输入（Enter 换行，Ctrl+Enter 发送）")));
    messageInput_ = new QPlainTextEdit;
    messageInput_->setMaximumHeight(140);
    messageInput_->installEventFilter(this);
    layout->addWidget(messageInput_);
    return column;
}

bool StandinWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == search_) {
            return handleSearchKey(key);
        }
        if (watched == messageInput_) {
            return handleMessageKey(key);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool StandinWindow::handleSearchKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboardInto(search_, "search");
        return true;
    }
    if (isEnter(event)) {
        // Only a bare Enter opens; Enter with Ctrl or Shift in the search field does nothing.
        if (chordModifiers(event) == Qt::NoModifier) {
            openSearchedChat();
        }
        return true;
    }
    return false;
}

bool StandinWindow::handleMessageKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboardInto(messageInput_, "message");
        return true;
    }
    if (isEnter(event) && chordModifiers(event) == Qt::ControlModifier) {
        sendTypedMessage();
        return true;
    }
    return false;  // a bare Enter starts a new line, as in any text box
}

void StandinWindow::recordFocusByClick()
{
    record(ReplyKind::Focus, std::nullopt, std::nullopt);
}

void StandinWindow::focusSearch()
{
    search_->setFocus(Qt::ShortcutFocusReason);
    // Real clients select what is left in the search field, so a pasted name replaces it instead of
    // being appended to it.
    search_->selectAll();
    record(ReplyKind::SearchFocus, std::nullopt, std::nullopt);
}

void StandinWindow::pasteClipboardInto(QWidget* field, const char* fieldName)
{
    // Read from the system clipboard at the moment of the keystroke, like the fields' own paste,
    // and only once, so the transcript holds exactly the text that went in.
    const QString text = QGuiApplication::clipboard()->text();
    if (field == search_) {
        search_->insert(text);
    } else {
        messageInput_->insertPlainText(text);
    }
    record(ReplyKind::Paste, std::string(fieldName), toUtf8(text));
}

void StandinWindow::openSearchedChat()
{
    const std::string name = toUtf8(search_->text());
    store_.keepDraft(toUtf8(messageInput_->toPlainText()));
    if (!store_.open(name)) {
        return;  // an empty search opens nothing and the focus stays in the search field
    }
    search_->clear();
    showChatList();
    showOpenChat();
    messageInput_->setFocus(Qt::OtherFocusReason);
    record(ReplyKind::Open, std::nullopt, name);
}

void StandinWindow::sendTypedMessage()
{
    const std::string text = toUtf8(messageInput_->toPlainText());
    if (!store_.sendToOpenChat(text)) {
        return;
    }
    messageInput_->clear();
    showChatList();
    showOpenChat();
    record(ReplyKind::Send, std::nullopt, text);
    emit messageSent();
}

void StandinWindow::showChatList()
{
    chatList_->clear();
    const auto& chats = store_.chats();
    for (std::size_t i = 0; i < chats.size(); ++i) {
        auto* item = new QListWidgetItem(chatListEntry(chats[i]), chatList_);
        item->setToolTip(chatTooltip(chats[i]));
        if (store_.openIndex() == i) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setBackground(QColor(0xc8, 0xe6, 0xc9));
        }
    }
}

void StandinWindow::showOpenChat()
{
    const Chat* chat = store_.openChat();
    chatHeader_->setText(chat ? fromUtf8(chat->name) : QStringLiteral("未打开聊天"));
    messageInput_->setEnabled(chat != nullptr);
    messageInput_->setPlainText(chat ? fromUtf8(chat->draft) : QString());
    messageInput_->moveCursor(QTextCursor::End);
    history_->clear();
    if (!chat) {
        return;
    }
    for (const std::string& message : chat->messages) {
        auto* item = new QListWidgetItem(fromUtf8(message), history_);
        item->setBackground(QColor(0xdc, 0xf8, 0xc6));
    }
    history_->scrollToBottom();
}

void StandinWindow::record(ReplyKind kind, std::optional<std::string> field,
                           std::optional<std::string> text)
{
    if (!transcript_) {
        return;
    }
    TranscriptEntry entry;
    entry.kind = kind;
    if (const Chat* chat = store_.openChat()) {
        entry.chat = chat->name;
    }
    entry.field = std::move(field);
    entry.text = std::move(text);
    transcript_->write(std::move(entry));
}

}  // namespace pakto::standin
