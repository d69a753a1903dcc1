#pragma once
// Handing a file to the desktop's opener (xdg-open) on an X display: the
// virtual one that scripts/test.sh names in MORVI_TEST_DISPLAY, with the
// application object on it. Stand-ins come first in PATH (the opener itself,
// or what the real one falls back on), so that no program of the machine is
// started; the messages are recorded; whatever the test started is named and
// ended at its end. Without MORVI_TEST_DISPLAY the tests are skipped.
#include "support/process_mark.h"
#include "support/qstring_printer.h"
#include "support/recording_dialogs.h"
#include "support/stand_in_programs.h"
#include "support/x_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace morvi::testing_support {

// Whether this process has a child, running or ended but not yet waited for.
inline bool hasChildProcess() {
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, not ") ".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && QString::fromLatin1(rest[1]) == self) return true;
    }
    return false;
}

class OpenerX11Fixture : public ::testing::Test {
  protected:
    // The application object is made once, on the test display, and lives
    // until the test program ends.
    static void SetUpTestSuite() {
        const QByteArray display = testDisplay();
        if (!display.isEmpty() && QCoreApplication::instance() == nullptr)
            startApplicationOn<QApplication>(display);
    }
    // A fixture that extends this calls it first and returns when the test
    // is skipped or has failed.
    void SetUp() override {
        if (testDisplay().isEmpty()) GTEST_SKIP() << kNoTestDisplay;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }
    // Called last by a fixture that extends this, once what it started is gone.
    void TearDown() override { expectNothingLeftRunning(); }

    void expectNothingLeftRunning() {
        EXPECT_EQ(mark.endRunning(), QStringList()) << "left running by the test";
    }

    // Runs the event loop until every opener that `owner` started has ended
    // and been answered for, and this process has no child left. An opener
    // that fails does so well within the wait, even on a busy machine. Use as
    // ASSERT_TRUE(openersAnswered(...)).
    static ::testing::AssertionResult openersAnswered(const QObject& owner) {
        const bool answered = QTest::qWaitFor(
            [&owner] { return owner.findChildren<QProcess*>().isEmpty() && !hasChildProcess(); },
            kAnswerWaitMs);
        QCoreApplication::processEvents(); // what the answer posted
        if (answered) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "an opener still runs after " << kAnswerWaitMs << " ms";
    }

    const ProcessMark mark;
    StandInPrograms programs;
    RecordingDialogs dialogs;

  private:
    static constexpr int kAnswerWaitMs = 60000;
};

} // namespace morvi::testing_support
