// The undo snapshots on disk: a snapshot that cannot be written, read or
// erased is reported with the file and the real reason, and changes nothing.
#include "output/undo_stack.h"
#include "support/disk_limits.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "support/special_files.h"
#include "support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace morvi {
namespace {

using testing_support::setMode;
using testing_support::UnprivilegedFiles;

QImage bitmap() {
    QImage image(64, 64, QImage::Format_RGB16);
    image.fill(Qt::white);
    return image;
}

// The private temporary folder, root's in CI: the user nobody may read in it
// but not change it.
class UndoStackTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(setMode(dir.path(), 0755), 0); }
    void TearDown() override { setMode(dir.path(), 0755); }
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    QTemporaryDir dir;
};

TEST_F(UndoStackTest, ASnapshotThatCannotBeWrittenNamesTheReasonAndIsNotCounted) {
    {
        UndoStack stack(folder() + QStringLiteral("gone/"));
        EXPECT_EQ(stack.push(bitmap()),
                  QStringLiteral("Не удалось записать файл «%1»: нет такого файла или папки.")
                      .arg(stack.fileName(1)));
        EXPECT_EQ(stack.count(), 0);
    }
    if (geteuid() == 0) { // the folder is the user's own otherwise
        UndoStack stack(folder());
        std::optional<QString> error;
        {
            UnprivilegedFiles unprivileged;
            error = stack.push(bitmap());
        }
        EXPECT_EQ(error, QStringLiteral("Не удалось записать файл «%1»: отказано в доступе.")
                             .arg(stack.fileName(1)));
        EXPECT_EQ(stack.count(), 0);
    }
    testing_support::SmallDisk disk(64 * 1024);
    if (disk.mounted()) {
        ASSERT_TRUE(disk.fill());
        UndoStack stack(disk.path() + QLatin1Char('/'));
        EXPECT_EQ(
            stack.push(bitmap()),
            QStringLiteral("Не удалось записать файл «%1»: на диске не осталось свободного места.")
                .arg(stack.fileName(1)));
        EXPECT_EQ(stack.count(), 0);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("filler")});
    }
}

// A snapshot put out of reach, or swapped for a pipe nobody writes to, is
// reported at once; the bitmap, the count and the file stay.
TEST_F(UndoStackTest, ASnapshotThatCannotBeReadNamesTheReasonAndChangesNothing) {
    UndoStack stack(folder());
    ASSERT_EQ(stack.push(bitmap()), std::nullopt);
    const QString snapshot = stack.fileName(1);
    QImage shown(8, 8, QImage::Format_RGB16);
    shown.fill(Qt::black);
    const QImage before = shown;

    if (geteuid() == 0) {
        ASSERT_EQ(setMode(snapshot, 0), 0);
        std::optional<QString> error;
        {
            UnprivilegedFiles unprivileged;
            error = stack.pop(shown);
        }
        EXPECT_EQ(error, QStringLiteral(
                             "Не удалось открыть файл «%1»: файл не читается (отказано в доступе).")
                             .arg(snapshot));
        EXPECT_EQ(stack.count(), 1);
        EXPECT_EQ(shown, before);
        EXPECT_TRUE(QFile::exists(snapshot));
    }

    // A snapshot cut short: the reader's reason, as a sentence.
    {
        QFile file(snapshot);
        ASSERT_TRUE(file.resize(10));
    }
    const std::optional<QString> damaged = stack.pop(shown);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_TRUE(
        damaged->startsWith(QStringLiteral("Не удалось прочитать файл «%1»: ").arg(snapshot)))
        << damaged->toStdString();
    EXPECT_TRUE(damaged->endsWith(QLatin1Char('.'))) << damaged->toStdString();
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(shown, before);

    ASSERT_TRUE(QFile::remove(snapshot));
    ASSERT_TRUE(testing_support::makeFifo(snapshot));
    testing_support::FifoWatchdog watchdog(snapshot);
    EXPECT_EQ(
        stack.pop(shown),
        QStringLiteral("Не удалось открыть файл «%1»: это не обычный файл, а именованный канал.")
            .arg(snapshot));
    EXPECT_FALSE(watchdog.stop()) << "waited on the pipe";
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(shown, before);
}

TEST_F(UndoStackTest, ASnapshotThatCannotBeErasedNamesTheReasonAndStaysCounted) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to keep the user out of a folder";
    UndoStack stack(folder());
    ASSERT_EQ(stack.push(bitmap()), std::nullopt);
    ASSERT_EQ(stack.push(bitmap()), std::nullopt);
    std::optional<QString> error;
    {
        UnprivilegedFiles unprivileged;
        error = stack.clear();
    }
    EXPECT_EQ(
        error,
        QStringLiteral("Не удалось удалить файл «%1»: отказано в доступе.").arg(stack.fileName(2)));
    EXPECT_EQ(stack.count(), 2);
    EXPECT_TRUE(QFile::exists(stack.fileName(2)));
}

} // namespace
} // namespace morvi
