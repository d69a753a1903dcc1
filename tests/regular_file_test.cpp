/*
 * Checks that openRegularFile opens plain files, directly or through a link, and turns away pipes,
 * devices, folders and missing names without waiting on them. Each test creates what it needs
 * through the fixture, hands a QFile to the function, and then looks at the result, the state of
 * that QFile and the reason given. The last tests pass in a QFile that is already open, because a
 * new open has to replace or close what it held.
 */
#include "platform/regular_file.h"

#include "support/files.h"
#include "support/special_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvi;
using testing_support::FifoWatchdog;

namespace {

class RegularFile : public testing_support::TemporaryFiles {};

TEST_F(RegularFile, OpensAndReadsARegularFileAndALinkToIt) {
    const QString path = write(QStringLiteral("печать.m80"), "content");
    const QString link = dir.filePath(QStringLiteral("link.m80"));
    ASSERT_TRUE(QFile::link(path, link));
    for (const QString& name : {path, link}) {
        QFile file;
        QString reason;
        ASSERT_TRUE(openRegularFile(file, name, &reason)) << reason.toStdString();
        EXPECT_TRUE(file.isOpen());
        EXPECT_EQ(file.size(), 7);
        EXPECT_EQ(file.readAll(), QByteArray("content"));
        // The caller gets read access only, even though the test itself could write to this file.
        EXPECT_FALSE(file.isWritable());
    }
}

// A named pipe nobody writes to, the same behind a link, an endless device, a
// folder and names that lead nowhere: refused at once, with a reason.
TEST_F(RegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    const QString fifoLink = dir.filePath(QStringLiteral("pipe-link.bmp"));
    ASSERT_TRUE(QFile::link(fifo, fifoLink));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.m80")));
    // Only a part of each reason is compared, so the text around it is free to change. A null name
    // counts as not found.
    const struct {
        QString path;
        const char* reasonPart;
    } cases[] = {
        {fifo, "не обычный файл"},
        {fifoLink, "не обычный файл"},
        {QString::fromLatin1(testing_support::kEndlessDevice), "не обычный файл"},
        {dir.filePath(QStringLiteral("folder.m80")), "папка"},
        {dir.filePath(QStringLiteral("нет такого.m80")), "не найден"},
        {dir.filePath(QStringLiteral("no/such/folder/f.m80")), "не найден"},
        {QString(), "не найден"},
    };
    for (const auto& c : cases) {
        // Set up before the call, because opening a pipe for reading can block until a writer
        // appears, and the checks below would then not be reached.
        FifoWatchdog watchdog(fifo);
        QFile file;
        QString reason;
        EXPECT_FALSE(openRegularFile(file, c.path, &reason)) << c.path.toStdString();
        EXPECT_FALSE(watchdog.stop()) << "waited on " << c.path.toStdString();
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart)))
            << c.path.toStdString() << ": " << reason.toStdString();
    }
}

TEST_F(RegularFile, ReasonMayBeNullAndAnOpenFileIsReplaced) {
    QFile file;
    EXPECT_FALSE(openRegularFile(file, dir.filePath(QStringLiteral("missing")), nullptr));
    ASSERT_TRUE(openRegularFile(file, write(QStringLiteral("a"), "first"), nullptr));
    // The QFile is still open on "a" here; reading "second" shows that the earlier file was let
    // go.
    ASSERT_TRUE(openRegularFile(file, write(QStringLiteral("b"), "second"), nullptr));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
}

// A file kept for reuse (the demonstration's) is closed by a failed open, not
// left reading the previous file.
TEST_F(RegularFile, AFailedOpenClosesTheFileOpenedBefore) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const QString& refused :
         {dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("folder")),
          QString::fromLatin1(testing_support::kEndlessDevice), QString()}) {
        // Opened afresh for each refusal, so that a file closed in one pass cannot make the next
        // one succeed.
        QFile file;
        ASSERT_TRUE(openRegularFile(file, write(QStringLiteral("a"), "first"), nullptr));
        EXPECT_FALSE(openRegularFile(file, refused, nullptr)) << refused.toStdString();
        EXPECT_FALSE(file.isOpen()) << refused.toStdString();
    }
}

} // namespace
