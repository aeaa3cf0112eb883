#pragma once
// The checks a request must pass before anything is typed, in the order the user is told about them.

#include <QString>
#include <optional>

namespace pakto {

struct SendRequest {
    QString contactText;
    QString messageText;
    bool clientSnappedLeft = false;
    bool toolSnappedRight = false;
    bool sendHotkeyConfirmed = false;
    bool addName = false;
};

// The warning for the first check that fails, or nothing when the request may be sent. Only the exact
// empty text fails the first two: line breaks alone are a request the user meant. The line checks come
// after the settings, so a request that fails one of those first five is told the same as before them:
// blank contact lines (they open no chat, and their messages would be typed into the search field),
// then any line that cannot reach the client whole.
std::optional<QString> firstFailedCheck(const SendRequest& request);

}  // namespace pakto
