#pragma once
// The checks a request must pass before anything is typed, in the order the user is told about them.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pakto {

class TextLines;

struct SendRequest {
    QString contactText;
    QString messageText;
    bool clientSnappedLeft = false;
    bool toolSnappedRight = false;
    bool sendHotkeyConfirmed = false;
    bool addName = false;
};

// The warning for the first check that fails, or nothing when the request may be sent. Only the exact
// empty text fails the first two, each with its own text. The line checks come after the three
// settings, so every request that one of the first five refuses is told what it always was: blank
// contact lines (they open no chat, and their messages would be typed into the search field), then
// any line that cannot reach the client whole, then contact lines that hold a tab or another control
// character, which no WeChat name holds, then a contact line the same as an earlier one, whose chat
// would get every message twice.
std::optional<QString> firstFailedCheck(const SendRequest& request);

// The contact lines (numbered from 0) that are the same as an earlier line: the later copies.
QList<int> laterCopies(const TextLines& contacts);
// The warning for the first later copy, or nothing when no line repeats another.
std::optional<QString> repeatedContactWarning(const TextLines& contacts);

}  // namespace pakto
