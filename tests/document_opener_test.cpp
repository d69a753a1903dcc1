// The opener's answer: its exit status, watched from the event loop for a
// time, with the document's path as its last argument; one still running
// after the watch is no failure and is left to run.
#include "output/document_opener.h"
#include "support/files.h"
#include "support/gui_test_environment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::readAll;
using testing_support::writeScript;

// An executable shell script in dir running body.
QString script(const QTemporaryDir& dir, const QString& name, const QByteArray& body) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeScript(path, body));
    return path;
}

TEST(DocumentOpenerTest, AFailureWithinTheWatchIsToldOnceAndSuccessIsNot) {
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
        QObject context;
        int told = 0;
        const QPointer<QProcess> process = startDocumentOpener(
            program, {QStringLiteral("--first")}, document, 60000, &context, [&] { ++told; });
        QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000); // ended and answered for
        EXPECT_EQ(told, c.opened ? 0 : 1);
        EXPECT_EQ(QString::fromUtf8(readAll(argumentFile)), document);
    }
}

TEST(DocumentOpenerTest, AnOpenerThatIsNotThereIsAFailure) {
    QTemporaryDir dir;
    QObject context;
    int told = 0;
    const QPointer<QProcess> process = startDocumentOpener(
        dir.filePath(QStringLiteral("no-such-opener")), {}, dir.filePath(QStringLiteral("a.odt")),
        60000, &context, [&] { ++told; });
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000);
    EXPECT_EQ(told, 1);
}

TEST(DocumentOpenerTest, AnOpenerStillRunningAfterTheWatchIsNoFailureAndGoesOn) {
    QTemporaryDir dir;
    const QString done = dir.filePath(QStringLiteral("done"));
    // Like xdg-open without a desktop: it runs the application and stays with
    // it; whatever that ends with long after is no answer about the opening.
    const QString program = script(dir, QStringLiteral("stays"),
                                   "sleep 3; echo finished > '" + done.toUtf8() + "'; exit 1");
    QObject context;
    int told = 0;
    QElapsedTimer clock;
    clock.start();
    const QPointer<QProcess> process = startDocumentOpener(
        program, {}, dir.filePath(QStringLiteral("a.odt")), 500, &context, [&] { ++told; });
    EXPECT_LT(clock.elapsed(), 2500) << "waited for the opener";
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000);
    EXPECT_EQ(readAll(done), "finished\n"); // not killed
    EXPECT_EQ(told, 0);
}

TEST(DocumentOpenerTest, NothingIsToldOnceTheContextIsGone) {
    QTemporaryDir dir;
    const QString program = script(dir, QStringLiteral("fails"), "sleep 1; exit 3");
    int told = 0;
    QPointer<QProcess> process;
    {
        QObject context;
        process = startDocumentOpener(program, {}, dir.filePath(QStringLiteral("a.odt")), 60000,
                                      &context, [&] { ++told; });
    }
    QTRY_VERIFY_WITH_TIMEOUT(process.isNull(), 60000);
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace morvi
