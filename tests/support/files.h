#pragma once
// Whole files for tests: written from bytes and read back, and a test with a
// temporary folder to write them in.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace morvi::testing_support {

// Makes `bytes` the whole file at `path`. Use as ASSERT_TRUE(writeFile(...)).
inline ::testing::AssertionResult writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure()
               << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
    if (file.write(bytes) != bytes.size())
        return ::testing::AssertionFailure() << "short write to " << path.toStdString();
    return ::testing::AssertionSuccess();
}

// chmod on `path`: 0, or -1 with errno.
inline int setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode);
}

// An executable shell script at `path` running `commands`.
inline ::testing::AssertionResult writeScript(const QString& path, const QByteArray& commands) {
    ::testing::AssertionResult written = writeFile(path, "#!/bin/sh\n" + commands + "\n");
    if (!written) return written;
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner))
        return ::testing::AssertionFailure() << "cannot run " << path.toStdString();
    return ::testing::AssertionSuccess();
}

// The whole file at `path`; empty when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TemporaryFiles : public ::testing::Test {
  protected:
    // Writes the file `name` in the folder; its path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    QTemporaryDir dir;
};

} // namespace morvi::testing_support
