#pragma once
// The text rules of a send batch: how the editors' texts are cut into lines, how the name prefix is
// taken, and how the lists are shown on standard output.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace pakto {

// Cuts a text at every line boundary: LF, CR, CR LF (one boundary), VT, FF, U+001C, U+001D, U+001E,
// NEL, LS and PS. Lines are kept exactly as cut: no trimming, no dropping of empty or repeated lines;
// a boundary at the very end adds no empty line.
QStringList splitLines(const QString& text);

// The same lines, kept as the text they were cut from: a batch of 100,000 contacts holds its text and
// where every 64th line starts (4 bytes for 64 lines), not a string of its own for every line nor the
// place of each. A line is found when it is read: in order, from where the line before it ended;
// by its number, from the nearest mark before it, at most 63 lines on.
class TextLines {
public:
    TextLines() = default;
    // Cut as splitLines cuts them; the text is shared, not copied.
    explicit TextLines(const QString& text);
    // Lines given one by one, each kept whole whatever it holds.
    TextLines(std::initializer_list<QString> lines);
    TextLines(const QStringList& lines);

    int size() const { return count_; }
    bool isEmpty() const { return count_ == 0; }
    QString at(int index) const { return viewAt(index).toString(); }
    // The line as it lies in the text: valid while this object is.
    QStringView viewAt(int index) const;
    QString first() const { return at(0); }
    // `count` lines from `from` on, as strings of their own.
    QStringList mid(int from, int count) const;

    // Where a line lies: in the text that was cut, or, for lines given one by one, the line's own string.
    struct Place {
        int index = 0;
        int start = 0;   // in the cut text
        int length = 0;  // in the cut text
        int next = 0;    // where the line after it starts
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = int;
        using pointer = void;
        using reference = QString;
        const_iterator(const TextLines& lines, int index) : lines_(&lines), place_(lines.placeOf(index)) {}
        QString operator*() const { return view().toString(); }
        QStringView view() const { return lines_->viewOf(place_); }
        int index() const { return place_.index; }
        const_iterator& operator++() {
            place_ = lines_->after(place_);
            return *this;
        }
        bool operator==(const const_iterator& o) const { return place_.index == o.place_.index; }
        bool operator!=(const const_iterator& o) const { return place_.index != o.place_.index; }

    private:
        const TextLines* lines_;
        Place place_;
    };
    const_iterator begin() const { return {*this, 0}; }
    const_iterator end() const { return {*this, size()}; }

private:
    static constexpr int kMarkEvery = 64;
    Place placeOf(int index) const;
    Place after(const Place& place) const;
    QStringView viewOf(const Place& place) const;

    QString text_;
    int count_ = 0;
    std::vector<int> marks_;  // where lines 0, 64, 128, ... of the cut text start
    QStringList given_;       // lines given one by one; then the text is empty
};
// The messages of a text whose messages may have several lines: a run of blank lines (isBlankLine)
// separates two messages, and blank lines at the start and the end separate nothing. Each message is
// its lines as cut, joined by line feeds: whatever ended a line in the editor, the clipboard gets the
// platform's own line break for it. A text of blank lines alone has no message.
QStringList splitMessages(const QString& text);

// Where line `index` (from 0) of `text` starts, as splitLines cuts it: the position right after the
// boundary that ends line `index - 1`; the text's length when it has no more lines.
int startOfLine(const QString& text, int index);
// The same for every one of `indexes`, which must rise, in one pass over the text.
std::vector<int> startsOfLines(const QString& text, const std::vector<int>& indexes);

// The last two characters of a contact line, counted in code points (a character outside the Basic
// Multilingual Plane counts once); the whole line when it is shorter.
QString lastTwoCharacters(const QString& contact);

// What is pasted for one message line: with the name box ticked, the contact's last two characters,
// a space and the message; otherwise the message alone.
QString outgoingText(const QString& contact, const QString& message, bool addName);

// A character with nothing visible to it: any Unicode white space (the ideographic space and the
// no-break space included), an invisible format character (the zero-width space, the byte order mark)
// or a control character. Taken unit by unit: half of a surrogate pair is never one, so a character
// outside the Basic Multilingual Plane is never taken apart.
bool isInvisibleCharacter(QChar c);

// A line with nothing visible in it: only invisible characters. Searching for one finds no chat.
bool isBlankLine(QStringView line);

// The line without the invisible characters at its start and end, where it lies.
QStringView withoutInvisibleEnds(QStringView line);

// Where the unit at `index` of `line` stands as the user counts along the line: in characters (code
// points) from 1, a surrogate pair counting once and a lone half of one as one.
int characterPosition(QStringView line, int index);

// A character that cannot reach the client whole through a plain Unicode clipboard: a NUL, which ends
// the Windows clipboard's text there, or half of a surrogate pair, which has no UTF-8 form and would
// arrive as '?'.
struct UnsendableCharacter {
    int position;  // counted in characters (code points) from 1, as the user counts along the line
    char16_t unit;
};
std::optional<UnsendableCharacter> firstUnsendableCharacter(QStringView line);

// A long text would make a box wider than the screen; its start tells which one it was. A text of
// several lines is cut at its first line break.
QString shortened(const QString& text);

QString successLine(const QString& contact);

// Every line of the log followed by a line feed, oldest first.
QString successDisplay(const QStringList& log);

// A list as one line of UTF-8: items in double quotes, comma-separated inside square brackets. Quotes,
// backslashes and every character that could end or disturb a terminal line are escaped, so each item
// reads back unambiguously and the line never breaks in two.
std::string diagnosticLine(const TextLines& items);
// The same line handed to `write` an item at a time, so that a list of any length goes out without
// being held whole.
void writeDiagnosticLine(const TextLines& items, const std::function<void(const std::string&)>& write);

}  // namespace pakto
