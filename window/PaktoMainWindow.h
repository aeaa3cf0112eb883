#pragma once
// The tool's one window: the form, the Send handler and the success log of the whole process.

#include <QMainWindow>
#include <QStringList>

#include "request_checks.h"
#include "send_batch.h"
#include "ui_Pakto.h"

class MainForm : public QMainWindow, public Ui_MainWindow {
    Q_OBJECT

public:
    explicit MainForm(QWidget* parent = nullptr);

    // The Send handler: checks the request, runs the batch, shows the success log.
    void Call_send();

    // One line per contact served since start-up, oldest first; never cleared.
    QStringList message_box;

private:
    pakto::SendRequest readRequest() const;
    void showWarning(const QString& text);
    void showFailure(const pakto::BatchStopped& stop, const pakto::Batch& batch);
    void keepNewestResultsInView();
    void showResults(const QString& text);
};
