#pragma once
// The text rules of a send batch: how the editors' texts are cut into lines, how the name prefix is
// taken, and how the lists are shown on standard output.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace pakto {

// Cuts a text at every line boundary: LF, CR, CR LF (one boundary), VT, FF, U+001C, U+001D, U+001E,
// NEL, LS and PS. Lines are kept exactly as cut: no trimming, no dropping of empty or repeated lines;
// a boundary at the very end adds no empty line.
QStringList splitLines(const QString& text);
// Where line `index` (from 0) of `text` starts, as splitLines cuts it: the position right after the
// boundary that ends line `index - 1`; the text's length when it has no more lines.
int startOfLine(const QString& text, int index);

// The last two characters of a contact line, counted in code points (a character outside the Basic
// Multilingual Plane counts once); the whole line when it is shorter.
QString lastTwoCharacters(const QString& contact);

// What is pasted for one message line: with the name box ticked, the contact's last two characters,
// a space and the message; otherwise the message alone.
QString outgoingText(const QString& contact, const QString& message, bool addName);

// A line with nothing visible in it: only spaces (any Unicode white space, the ideographic space
// included), invisible format characters and control characters. Searching for one finds no chat.
bool isBlankLine(const QString& line);

// A character that cannot reach the client whole through a plain Unicode clipboard: a NUL, which ends
// the Windows clipboard's text there, or half of a surrogate pair, which has no UTF-8 form and would
// arrive as '?'.
struct UnsendableCharacter {
    int position;  // counted in characters (code points) from 1, as the user counts along the line
    char16_t unit;
};
std::optional<UnsendableCharacter> firstUnsendableCharacter(const QString& line);

// A long text would make a box wider than the screen; its start tells which one it was.
QString shortened(const QString& text);

QString successLine(const QString& contact);

// Every line of the log followed by a line feed, oldest first.
QString successDisplay(const QStringList& log);

// A list as one line of UTF-8: items in double quotes, comma-separated inside square brackets. Quotes,
// backslashes and every character that could end or disturb a terminal line are escaped, so each item
// reads back unambiguously and the line never breaks in two.
std::string diagnosticLine(const QStringList& items);

}  // namespace pakto
