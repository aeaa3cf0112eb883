#pragma once
// A dialog of the stand-in's own program that comes up over its window and takes the keyboard focus, as
// the real client's notices, update prompts and confirmations do. It is a top-level window of its own,
// owned by the client's window. Every key that goes down in it is recorded, so that a rehearsal shows
// whether the tool typed anything into it.

#include <QDialog>

#include "transcript.h"

#include <functional>

namespace pakto::standin {

class ClientDialog : public QDialog {
    Q_OBJECT

public:
    // `record` takes the dialog's own replies ("dialog", "dialog-key").
    ClientDialog(QWidget* owner, std::function<void(TranscriptEntry)> record);

    // Shows the dialog in front of every window and gives it the keyboard focus.
    void popUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(TranscriptEntry)> record_;
};

}  // namespace pakto::standin
