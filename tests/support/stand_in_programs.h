#pragma once
// Programs that the code under test runs by name (xdg-open and what it falls
// back on), played by scripts of the test: a folder of its own comes first in
// PATH while the object lives, so that no program of the machine (a browser,
// a word processor) is started in their place.
#include "support/files.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace morvi::testing_support {

class StandInPrograms {
  public:
    StandInPrograms() : systemPath_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":" + systemPath_);
    }
    ~StandInPrograms() { qputenv("PATH", systemPath_); }
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    // Makes the stand-in `name`: a shell script running `commands`. Use as
    // ASSERT_TRUE(add(...)).
    ::testing::AssertionResult add(const QString& name, const QByteArray& commands) {
        return writeScript(folder_.filePath(name), commands);
    }
    // Takes the stand-in `name` away.
    void remove(const QString& name) { QFile::remove(folder_.filePath(name)); }
    // Leaves only the stand-ins in PATH: a program by any other name is not
    // found (a stand-in then needs the full path of what it runs).
    void hideSystemPrograms() { qputenv("PATH", QFile::encodeName(folder_.path())); }

    // A file in the folder, for a stand-in to write what it was given.
    QString filePath(const QString& name) const { return folder_.filePath(name); }

  private:
    QTemporaryDir folder_;
    QByteArray systemPath_;
};

} // namespace morvi::testing_support
