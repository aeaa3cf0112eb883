#pragma once
// The checks a request must pass before anything is typed, in the order the user is told about them.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pakto {

class TextLines;

struct SendRequest {
    QString contactText;
    QString messageText;
    bool clientSnappedLeft = false;
    bool toolSnappedRight = false;
    bool sendHotkeyConfirmed = false;
    bool addName = false;
    // The fifth box: a message may have several lines, and blank lines separate the messages.
    bool severalLines = false;
};

// Two contact lines alike only in the width of their letters or in case (「Ｔｏｍ」, 「tom」 and 「Tom」)
// may be one person or two: they are refused until the user says to send them as typed.
enum class NearRepeats { Refused, SentAsTyped };

// The warning for the first check that fails, or nothing when the request may be sent. Only the exact
// empty text fails the first two, each with its own text. The line checks come after the three
// settings, so every request that one of the first five refuses is told what it always was: blank
// contact lines (they open no chat, and their messages would be typed into the search field), then
// any line that cannot reach the client whole, then contact lines that hold a tab or another control
// character, which no WeChat name holds, then a contact line that is an earlier one, the same or in
// disguise, whose chat would get every message twice, then, with the fifth box, a message text of
// blank lines alone, which holds no message, then a message line that cannot reach the client whole
// (with the fifth box, a blank line separates and is never sent, so it is not looked at), then a file
// line that is not a message of its own (with the fifth box) or names no file that can be sent: not a
// full path, missing, a folder, not a regular file, unreadable. Last come
// two contact lines alike only in width or case, unless `near` says to send them as typed: the one
// refusal the user may overrule, so nothing is left to refuse once it is.
std::optional<QString> firstFailedCheck(const SendRequest& request, NearRepeats near = NearRepeats::Refused);

// How a contact line is like an earlier one. Every likeness but the last is one chat for certain.
enum class Likeness {
    Same,                // the same text
    Trimmed,             // the same without the invisible characters at its ends (isInvisibleCharacter)
    Composed,            // the same once composed (NFC): 「é」 as one character or as 「e」 and its accent
    TrimmedAndComposed,  // both
    WidthOrCase,         // the same only once full-width letters are narrowed (NFKC) and case is folded
};

// A contact line (`later`, numbered from 0) like an earlier one (`first`, the first line of its kind).
struct RepeatedContact {
    int first;
    int later;
    Likeness likeness;
};

// Every contact line that is like an earlier one, in the order of the lines. A line that is certainly
// an earlier one's chat is paired with the first such line; any other line alike in width or case to
// an earlier one, with the first of those. The lines themselves are left as they are.
std::vector<RepeatedContact> repeatedContacts(const TextLines& contacts);
// The later lines of the pairs that are certainly one chat.
QList<int> laterCopies(const TextLines& contacts);
// The later lines of the pairs alike only in width or case.
QList<int> laterNearCopies(const TextLines& contacts);
// The warning for the first line that is certainly an earlier one's chat, or nothing.
std::optional<QString> repeatedContactWarning(const TextLines& contacts);

// The repeat a warning of firstFailedCheck is about: the lines that 「删除重复的行」 removes (the later
// line of every pair of its kind), and whether the pair may be two people, so that the box offers to
// send the list as typed. Nothing when the warning is about something else.
struct RepeatRefusal {
    QList<int> laterLines;
    bool mayBeTwoPeople = false;
};
std::optional<RepeatRefusal> repeatRefusal(const TextLines& contacts, const QString& warning);

}  // namespace pakto
