#include "file_lines.h"

#include <QDir>

#include "batch_text.h"

namespace pakto {

namespace {

const QString& marker() {
    static const QString text = QStringLiteral("[文件]");
    return text;
}

}  // namespace

bool isFileLine(QStringView line) { return line.startsWith(marker()); }

namespace {

// The markers a line may begin with to the eye: the file line's own first, then the full-width ones.
const QString* markerAtStartOf(QStringView line) {
    static const QString wide[] = {QStringLiteral("【文件】"), QStringLiteral("［文件］")};
    if (isFileLine(line)) return &marker();
    for (const QString& m : wide)
        if (line.startsWith(m)) return &m;
    return nullptr;
}

// What follows the marker and the spaces after it.
QStringView pathAfter(QStringView line, const QString& lineMarker) {
    QStringView path = line.mid(lineMarker.size());
    while (!path.isEmpty() && isInvisibleCharacter(path.front())) path = path.mid(1);
    return path;
}

}  // namespace

// Only a line that goes on to a full path is taken for a file line written amiss: 「【文件】关于寒假的通知」
// is a text's heading, as Chinese notices write them.
std::optional<MisspeltFileLine> misspeltFileLine(QStringView line) {
    if (isFileLine(line)) return std::nullopt;
    const QStringView shown = withoutInvisibleEnds(line);
    const QString* found = markerAtStartOf(shown);
    if (!found || !isFullPath(nativePath(pathAfter(shown, *found).toString()).toStdString())) return std::nullopt;
    return found == &marker() ? MisspeltFileLine::SpaceBefore : MisspeltFileLine::WideBrackets;
}

QString misspeltMarker(QStringView line) {
    const QString* found = markerAtStartOf(withoutInvisibleEnds(line));
    return found ? *found : marker();
}

std::optional<QString> filePathOf(QStringView message) {
    if (!isFileLine(message) || message.contains(QLatin1Char('\n'))) return std::nullopt;
    return pathAfter(message, marker()).toString();
}

bool fitsOnALine(const QString& path) { return splitLines(path).size() <= 1; }

QString fileLine(const QString& path) { return marker() + QLatin1Char(' ') + nativePath(path); }

QString fileLines(const QStringList& paths, bool severalLines) {
    QStringList lines;
    for (const QString& path : paths) lines << fileLine(path);
    return lines.join(severalLines ? QStringLiteral("\n\n") : QStringLiteral("\n"));
}

namespace {

// How many line feeds the text already has at the place where it meets the insertion, up to `wanted`.
int breaksAt(QStringView side, bool atItsEnd, int wanted) {
    int found = 0;
    while (found < wanted && found < side.size() &&
           side.at(atItsEnd ? side.size() - 1 - found : found) == QLatin1Char('\n'))
        ++found;
    return found;
}

// The line feeds still wanted between the text on one side and the file lines; none at the text's
// start or end, where no line stands to be kept apart.
QString breaksWanted(QStringView side, bool atItsEnd, bool severalLines) {
    if (side.isEmpty()) return QString();
    const int wanted = severalLines ? 2 : 1;
    return QString(wanted - breaksAt(side, atItsEnd, wanted), QLatin1Char('\n'));
}

}  // namespace

QString fileLinesToInsert(QStringView before, QStringView after, const QStringList& paths, bool severalLines) {
    if (paths.isEmpty()) return QString();
    return breaksWanted(before, true, severalLines) + fileLines(paths, severalLines) +
           breaksWanted(after, false, severalLines);
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString fileProblemWords(FileProblem problem) {
    switch (problem) {
        case FileProblem::NotAFullPath: return QStringLiteral("不是完整路径");
        case FileProblem::Missing: return QStringLiteral("不存在");
        case FileProblem::Folder: return QStringLiteral("是文件夹");
        case FileProblem::NotARegularFile: return QStringLiteral("不是普通文件");
        case FileProblem::Unreadable: return QStringLiteral("无法读取");
    }
    return QString();
}

std::optional<FileProblem> problemWithFileOf(const QString& path) {
    return problemWithFile(nativePath(path).toStdString());
}

}  // namespace pakto
