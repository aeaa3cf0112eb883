#pragma once
// The message lines that send a file: 「[文件] 」 and the file's absolute path, one file a line, as
// 「添加文件…」 and a drop from the file manager write them. The batch, the request checks and the
// stop's box all read a line through these, so that they agree on which lines are files.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

#include "file_check.h"

namespace pakto {

// Whether the line is a file line: it begins with 「[文件]」.
bool isFileLine(QStringView line);
// How a line that reads as a file line to the eye, a marker and a full path, yet would go out as a
// text, is written amiss.
enum class MisspeltFileLine {
    SpaceBefore,   // 「[文件]」 after spaces or characters that show as nothing, as a copied line brings
    WideBrackets,  // 「【文件】」 or 「［文件］」, as a Chinese input method types the brackets
};
std::optional<MisspeltFileLine> misspeltFileLine(QStringView line);
// The marker as the misspelt line writes it, for the box to quote: 「[文件]」, 「【文件】」……
QString misspeltMarker(QStringView line);
// The path a file line names: what follows 「[文件]」 and the spaces after it (a full-width one too, as
// a Chinese input method types it; no absolute path begins with a space). Nothing for a line that is
// no file line, or a message of several lines, which is a text.
std::optional<QString> filePathOf(QStringView message);
// Whether the path can stand on a line: a name may hold a line break (Linux allows any, Windows
// U+2028 and its kin), and its line would read back as two, the first naming some other file.
bool fitsOnALine(const QString& path);
// The line that sends the file at `path`, shown as the platform writes paths.
QString fileLine(const QString& path);
// The lines for `paths`, each on a line of its own. With the fifth box ticked a blank line goes
// between them, as each file is a message of its own.
QString fileLines(const QStringList& paths, bool severalLines);

// What goes into the editor where `before` and `after` meet (the text on either side of the cursor)
// for `paths`: their lines, with the line breaks that put each on a line of its own. With the fifth
// box ticked, a blank line separates them from the text around, so each stays a message of its own.
QString fileLinesToInsert(QStringView before, QStringView after, const QStringList& paths, bool severalLines);

// The path as the user reads it and the platform opens it: backslashes on Windows.
QString nativePath(const QString& path);
// What is wrong with a file, as it follows its quoted name: 「不存在」, 「是文件夹」……
QString fileProblemWords(FileProblem problem);
// Nothing when the file a line names can be sent.
std::optional<FileProblem> problemWithFileOf(const QString& path);

}  // namespace pakto
