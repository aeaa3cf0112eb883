#pragma once
// Files for the tests of file messages, in a folder of the test's own that goes with it: a file to
// send, and files that cannot be sent for each of the reasons the checks name.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

namespace pakto::test {

class FileFolder {
public:
    FileFolder() { EXPECT_TRUE(dir_.isValid()); }

    // A file of a few bytes at `name` in the folder.
    QString file(const QString& name) const {
        const QString path = at(name);
        std::ofstream(std::filesystem::u8path(path.toStdString())) << "poster";
        return path;
    }
    QString folder(const QString& name) const {
        const QString path = at(name);
        std::filesystem::create_directory(std::filesystem::u8path(path.toStdString()));
        return path;
    }
    // A named pipe: there, but no file a file manager copies.
    QString pipe(const QString& name) const {
        const QString path = at(name);
        EXPECT_EQ(mkfifo(path.toUtf8().constData(), 0600), 0);
        return path;
    }
    // A regular file this process may not open. The administrator opens any file whatever its
    // rights, so as root it is a write-only attribute of the kernel's, which no one can open for
    // reading; empty where the system has none.
    QString unreadable(const QString& name) const {
        if (geteuid() != 0) {
            const QString path = file(name);
            QFile(path).setPermissions({});
            return path;
        }
        const QString attribute = QStringLiteral("/sys/bus/cpu/uevent");
        return std::filesystem::is_regular_file(attribute.toStdString()) ? attribute : QString();
    }
    QString at(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace pakto::test
