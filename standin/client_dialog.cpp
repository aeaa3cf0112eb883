#include "client_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

namespace pakto::standin {

namespace {

// "Ctrl+V", "Return"; a modifier alone by its own name ("Ctrl"), which a key sequence cannot spell.
std::string keyName(const QKeyEvent* event) {
    const int key = event->key();
    switch (key) {
        case Qt::Key_Control: return "Ctrl";
        case Qt::Key_Shift: return "Shift";
        case Qt::Key_Alt: return "Alt";
        case Qt::Key_Meta: return "Meta";
        default: break;
    }
    const int modifiers = static_cast<int>(event->modifiers() & ~Qt::KeypadModifier);
    return QKeySequence(modifiers | key).toString(QKeySequence::PortableText).toStdString();
}

TranscriptEntry entry(ReplyKind kind, const QString& text) {
    TranscriptEntry e;
    e.kind = kind;
    e.text = text.toStdString();
    return e;
}

}  // namespace

ClientDialog::ClientDialog(QWidget* owner, std::function<void(TranscriptEntry)> record)
    : QDialog(owner), record_(std::move(record)) {
    setWindowTitle(QStringLiteral("Pakto 演练用客户端 – 提示"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("这是演练用客户端自己弹出的对话框，"
                                  "就像微信的通知、更新提示或发送文件前的确认。")));
    // A field of its own, so that a key the tool sent here would be seen to land.
    auto* field = new QLineEdit;
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    field->setFocus();
    qApp->installEventFilter(this);
}

void ClientDialog::popUp() {
    show();
    raise();
    activateWindow();
    // Without a window manager Qt may believe the window active already; ask the server directly.
    windowHandle()->requestActivate();
    record_(entry(ReplyKind::Dialog, windowTitle()));
}

// Every key that goes down in the dialog, once: as it reaches the widget with the focus, before any
// parent it is passed on to.
bool ClientDialog::eventFilter(QObject* watched, QEvent* event) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* target = focused ? focused : this;
    if (event->type() == QEvent::KeyPress && watched == target && target->window() == this)
        record_(entry(ReplyKind::DialogKey, QString::fromStdString(keyName(static_cast<QKeyEvent*>(event)))));
    return QDialog::eventFilter(watched, event);
}

}  // namespace pakto::standin
