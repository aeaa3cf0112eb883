#include "preview_runner.h"

#include <QMetaObject>

#include "send_preview.h"

namespace pakto {

PreviewRunner::~PreviewRunner() {
    if (worker_.joinable()) worker_.join();
}

void PreviewRunner::preview(const SendRequest& request) {
    if (worker_.joinable()) {
        next_ = request;
        return;
    }
    start(request);
}

void PreviewRunner::discard() {
    next_.reset();
    showCurrent_ = false;
}

// The worker only reads its own copy of the request; its text comes back through this object's
// event loop, and a runner destroyed first drops the call.
void PreviewRunner::start(const SendRequest& request) {
    showCurrent_ = true;
    worker_ = std::thread([this, request] {
        const QString text = sendPreview(request);
        QMetaObject::invokeMethod(
            this, [this, text] { done(text); }, Qt::QueuedConnection);
    });
}

void PreviewRunner::done(const QString& text) {
    worker_.join();
    if (next_) {
        const SendRequest request = *next_;
        next_.reset();
        start(request);
        return;
    }
    if (showCurrent_) emit ready(text);
}

}  // namespace pakto
