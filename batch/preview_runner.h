#pragma once
// Makes the status bar's preview of what Send would do on a thread of its own: at thousands of contact lines, planning
// the batch from its step lists takes far longer than a key in the editor may wait (the typing benchmark's figures are
// in docs/benchmark.md). One preview is made at a time; requests that come meanwhile are kept as the newest one alone,
// and only the newest request's preview is shown, so a burst of keys costs two previews, not one each, and the bar
// never shows a text the form no longer holds.

#include <QObject>
#include <QString>
#include <optional>
#include <thread>

#include "request_checks.h"

namespace pakto {

class PreviewRunner : public QObject {
    Q_OBJECT

public:
    explicit PreviewRunner(QObject* parent = nullptr) : QObject(parent) {}
    // A preview under way is waited for; it is never shown.
    ~PreviewRunner() override;

    void preview(const SendRequest& request);
    // Nothing asked so far is shown: for a batch about to take the bar.
    void discard();
    // A preview is being made or waits to be.
    bool busy() const { return worker_.joinable() || next_.has_value(); }

signals:
    void ready(const QString& text);

private:
    void start(const SendRequest& request);
    void done(const QString& text);

    std::thread worker_;
    std::optional<SendRequest> next_;
    bool showCurrent_ = true;
};

}  // namespace pakto
