// The opener's answer: its exit status, watched from the event loop for a
// time, with the file's path as its last argument; one still running after the
// watch is no failure and is left to run while its owner lives. When the owner
// goes, its openers end with it, but not the applications they started.
#include "output/desktop_opener.h"
#include "support/files.h"
#include "support/gui_test_environment.h"
#include "support/process_mark.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace morvi {
namespace {

using testing_support::ProcessMark;
using testing_support::readAll;
using testing_support::writeScript;

// An executable shell script in dir running body.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeScript(path, body));
    return path;
}

TEST(DesktopOpenerTest, AFailureWithinTheWatchIsToldOnceAndSuccessIsNot) {
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("печать 1.odt"));
    struct Case {
        const char* name;
        QByteArray body;
        bool opened;
    };
    const Case cases[] = {
        {"handled", "exit 0", true},
        {"no-method", "exit 3", false}, // xdg-open: no application for the file
        {"failed", "exit 4", false},
        {"crashed", "kill -SEGV $$", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString argumentFile = dir.filePath(QString::fromUtf8(c.name) + ".argument");
        const QString program =
            script(dir, QString::fromUtf8(c.name),
                   "printf '%s' \"$2\" > '" + argumentFile.toUtf8() + "'\n" + c.body);
        DesktopOpener opener(program, {QStringLiteral("--first")}, 60000);
        int told = 0;
        const QPointer<QProcess> process = opener.open(document, [&] { ++told; });
        QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000); // ended and answered for
        EXPECT_EQ(told, c.opened ? 0 : 1);
        EXPECT_EQ(QString::fromUtf8(readAll(argumentFile)), document);
    }
}

TEST(DesktopOpenerTest, AnOpenerThatIsNotThereIsAFailure) {
    QTemporaryDir dir;
    DesktopOpener opener(dir.filePath(QStringLiteral("no-such-opener")), {}, 60000);
    int told = 0;
    const QPointer<QProcess> process =
        opener.open(dir.filePath(QStringLiteral("a.odt")), [&] { ++told; });
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000);
    EXPECT_EQ(told, 1);
}

TEST(DesktopOpenerTest, AnOpenerStillRunningAfterTheWatchIsNoFailureAndGoesOn) {
    QTemporaryDir dir;
    const QString done = dir.filePath(QStringLiteral("done"));
    // Like xdg-open without a desktop: it runs the application and stays with
    // it; whatever that ends with long after is no answer about the opening.
    const QString program = script(dir, QStringLiteral("stays"),
                                   "sleep 3; echo finished > '" + done.toUtf8() + "'; exit 1");
    DesktopOpener opener(program, {}, 500);
    int told = 0;
    QElapsedTimer clock;
    clock.start();
    const QPointer<QProcess> process =
        opener.open(dir.filePath(QStringLiteral("a.odt")), [&] { ++told; });
    EXPECT_LT(clock.elapsed(), 2500) << "waited for the opener";
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000);
    EXPECT_EQ(readAll(done), "finished\n"); // not killed
    EXPECT_EQ(told, 0);
}

// The owner goes (the program exits) while its opener still runs, within its
// watch or past it. The opener, like xdg-open without a desktop, runs the
// application as its child and waits for it.
TEST(DesktopOpenerTest, WhenTheOwnerGoesItsOpenersEndAndAreFreedButTheirApplicationsGoOn) {
    const struct {
        const char* name;
        int watchMs;
    } cases[] = {{"within the watch", 60000}, {"past the watch", 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const ProcessMark mark;
        const QString application = dir.filePath(QStringLiteral("application.pid"));
        const QString program =
            script(dir, QStringLiteral("runs-the-application"),
                   "sleep 600 &\necho $! > '" + application.toUtf8() + "'\nwait $!\nexit 1");
        auto opener = std::make_unique<DesktopOpener>(program, QStringList{}, c.watchMs);
        QElapsedTimer sinceOpening;
        sinceOpening.start();
        int told = 0;
        const QPointer<QProcess> process =
            opener->open(dir.filePath(QStringLiteral("a.odt")), [&] { ++told; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(application).endsWith('\n'); }, 60000))
            << "the application did not start";
        const qint64 openerPid = process->processId();
        const qint64 applicationPid = readAll(application).trimmed().toLongLong();
        if (c.watchMs < 1000) { // until the watch is over
            EXPECT_TRUE(QTest::qWaitFor([&] { return sinceOpening.elapsed() > c.watchMs; }));
        }
        ASSERT_FALSE(process.isNull());

        opener.reset();

        EXPECT_TRUE(process.isNull()) << "the opener's process object is still there";
        EXPECT_TRUE(ProcessMark::hasEnded(openerPid)) << "the opener still runs";
        EXPECT_EQ(mark.running(), QList<qint64>{applicationPid})
            << "the application was taken down, or something else runs";
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 0);
        mark.endRunning(); // the application is the test's to end
    }
}

TEST(DesktopOpenerTest, NothingIsToldOnceTheOwnerIsGone) {
    QTemporaryDir dir;
    const QString program = script(dir, QStringLiteral("fails"), "sleep 1; exit 3");
    int told = 0;
    QPointer<QProcess> process;
    {
        DesktopOpener opener(program, {}, 60000);
        process = opener.open(dir.filePath(QStringLiteral("a.odt")), [&] { ++told; });
    }
    EXPECT_TRUE(process.isNull());
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace morvi
