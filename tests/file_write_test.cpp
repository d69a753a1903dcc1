// Writing files: the replace through a temporary file where the folder allows
// it, the write in place in a shared folder the user may not create files in
// (the new length reserved before an old byte is overwritten), and the
// document given its name only once it is whole.
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "output/odt_document.h"
#include "output/picture_export.h"
#include "platform/file_write.h"
#include "support/disk_limits.h"
#include "support/files.h"
#include "support/program_writers.h"
#include "support/qstring_printer.h"
#include "support/unprivileged_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace morvi {
namespace {

using testing_support::FileSizeLimit;
using testing_support::kNobody;
using testing_support::readAll;
using testing_support::SmallDisk;
using testing_support::UnprivilegedFiles;
using testing_support::writeFile;

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file the program replaces goes through one of these: the plain
// writer and the program's own.
using Writer = testing_support::ProgramWriter;

std::vector<Writer> writers() {
    std::vector<Writer> all{{"bytes",
                             [](const QString& path, QString* error) {
                                 return writeFileReplacing(path, "new contents", error);
                             },
                             [] { return QByteArray("new contents"); }}};
    for (Writer& writer : testing_support::programWriters()) all.push_back(std::move(writer));
    return all;
}

const QByteArray kOld = "the file as it was, longer than the new bytes of the plain writer";

TEST(FileReplaceTest, AFolderThatAllowsItGetsANewFileRenamedOverTheOld) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOld);
        old.close();
        const ino_t before = inodeOf(path);
        // A second name of the old file keeps its inode alive and its bytes
        // readable: a replace leaves them untouched, a write in place would not.
        const QString second = dir.filePath(QStringLiteral("second-name"));
        ASSERT_EQ(
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(second).constData()), 0);

        QString error;
        ASSERT_TRUE(writer.write(path, &error)) << error.toStdString();
        EXPECT_NE(inodeOf(path), before);
        EXPECT_EQ(readAll(second), kOld);
        EXPECT_NE(readAll(path), kOld);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

// A shared folder: root's, 755, with a file everyone may write (666); the user
// is nobody. Creating the temporary file is refused, so the file is written in
// place.
TEST(FileReplaceTest, ASharedFolderThatRefusesNewFilesHasTheFileWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder that belongs to another user";
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString path = dir.filePath(QStringLiteral("shared.file"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOld);
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        const ino_t before = inodeOf(path);

        QString error;
        bool written = false;
        {
            UnprivilegedFiles unprivileged;
            written = writer.write(path, &error);
        }
        ASSERT_TRUE(written) << error.toStdString();
        EXPECT_EQ(inodeOf(path), before);
        const QByteArray now = readAll(path);
        EXPECT_FALSE(now.isEmpty());
        EXPECT_NE(now, kOld);
        EXPECT_FALSE(now.contains("longer than")) << "the old tail was left behind";
        EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("shared.file")});
    }
}

TEST(FileReplaceTest, ASharedFolderWithAFileTheUserMayNotWriteStillRefuses) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder that belongs to another user";
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath(QStringLiteral("theirs.file"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(kOld);
    old.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    QString error;
    bool written = true;
    {
        UnprivilegedFiles unprivileged;
        written = writeFileReplacing(path, "new", &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл «%1»").arg(path)))
        << error.toStdString();
    EXPECT_EQ(readAll(path), kOld);
}

// A shared folder as the user sees it: one that refuses new files, holding a
// file everyone may write (666). Root's test takes the file-system user
// nobody, another user is kept out by the folder's mode (555) alone.
class SharedFolder {
  public:
    explicit SharedFolder(const QByteArray& old)
        : path(dir.filePath(QStringLiteral("shared.file"))) {
        EXPECT_TRUE(writeFile(path, old));
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    }
    ~SharedFolder() { ::chmod(QFile::encodeName(dir.path()).constData(), 0755); }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir dir;
    const QString path;
};

// The writer, as the shared folder's user, writes the file whole, in place
// (the same inode) and leaves nothing else in the folder.
void expectWrittenInPlace(const Writer& writer, const SharedFolder& folder) {
    const ino_t before = inodeOf(folder.path);
    QString error;
    bool written = false;
    {
        UnprivilegedFiles unprivileged;
        written = writer.write(folder.path, &error);
    }
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_EQ(inodeOf(folder.path), before) << "not written in place";
    EXPECT_EQ(readAll(folder.path), writer.bytes());
    EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("shared.file")});
}

TEST(InPlaceWriteTest, AFileWrittenInPlaceIsWholeAndOfTheNewLength) {
    const QByteArray shorter = "old";
    const QByteArray longer(300 * 1024, 'o');
    for (const Writer& writer : writers()) {
        for (const QByteArray& old : {shorter, longer}) {
            SCOPED_TRACE(testing::Message() << writer.name << ", old file of " << old.size());
            SharedFolder folder(old);
            expectWrittenInPlace(writer, folder);
        }
    }
}

// A folder with the sticky bit (as /tmp) lets the user make files but replace
// only their own: another's file that everyone may write is written in place.
TEST(InPlaceWriteTest, AnothersFileInAStickyFolderIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to have a file that is another user's";
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        SharedFolder folder(kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(folder.dir.path()).constData(), 01777), 0);
        expectWrittenInPlace(writer, folder);
    }
}

// A save that would take the file beyond the process's file-size limit is
// refused before anything is written, whether the file is replaced or written
// in place: the old file stays byte for byte, and the reason is the system's.
TEST(InPlaceWriteTest, ASaveBeyondTheFileSizeLimitKeepsTheOldFileAsItWas) {
    for (const Writer& writer : writers()) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << writer.name << (inPlace ? " in place" : " replaced"));
            SharedFolder folder(kOld);
            if (!inPlace) ::chmod(QFile::encodeName(folder.dir.path()).constData(), 0755);
            QString error;
            bool written = true;
            {
                std::optional<UnprivilegedFiles> unprivileged;
                if (inPlace) unprivileged.emplace();
                FileSizeLimit limit(8);
                written = writer.write(folder.path, &error);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(error, QStringLiteral("Не удалось записать файл «%1»: файл слишком велик.")
                                 .arg(folder.path));
            EXPECT_EQ(readAll(folder.path), kOld);
            EXPECT_EQ(folder.entries(), QStringList{QStringLiteral("shared.file")});
        }
    }
}

const LengthReservation kReservations[] = {LengthReservation::Allocate,
                                           LengthReservation::TailFirst};

const char* nameOf(LengthReservation reservation) {
    return reservation == LengthReservation::Allocate ? "allocate" : "tail first";
}

// The reservation itself: where the new length does not fit, the file gets its
// old length back and no old byte has been overwritten.
TEST(InPlaceWriteTest, TheNewLengthIsReservedBeforeAnOldByteIsOverwritten) {
    QTemporaryDir dir;
    QByteArray old(1000, '\0');
    for (int i = 0; i < old.size(); ++i) old[i] = char('a' + i % 26);
    const QByteArray bytes(10000, 'n');
    for (const LengthReservation reservation : kReservations) {
        SCOPED_TRACE(nameOf(reservation));
        const QString path = dir.filePath(QStringLiteral("target"));
        ASSERT_TRUE(writeFile(path, old));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        int code = 0;
        {
            FileSizeLimit limit(4096);
            code = overwriteInPlace(fd, bytes, reservation);
        }
        ::close(fd);
        EXPECT_EQ(code, EFBIG);
        EXPECT_EQ(readAll(path), old);
    }
}

TEST(InPlaceWriteTest, EitherReservationWritesTheWholeContentAndCutsTheRest) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray old;
        QByteArray bytes;
    };
    const Case cases[] = {
        {.what = "shorter", .old = QByteArray(5000, 'o'), .bytes = QByteArray(100, 'n')},
        {.what = "longer", .old = QByteArray(100, 'o'), .bytes = QByteArray(50000, 'n')},
        {.what = "as long", .old = QByteArray(100, 'o'), .bytes = QByteArray(100, 'n')},
        {.what = "empty", .old = QByteArray(100, 'o'), .bytes = QByteArray()},
    };
    for (const LengthReservation reservation : kReservations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << nameOf(reservation) << ", " << c.what);
            const QString path = dir.filePath(QStringLiteral("target"));
            ASSERT_TRUE(writeFile(path, c.old));
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(overwriteInPlace(fd, c.bytes, reservation), 0);
            ::close(fd);
            EXPECT_EQ(readAll(path), c.bytes);
        }
    }
}

// A full disk, on a small file system of its own (only where the test may
// mount one): the save is refused before an old byte is overwritten, and the
// message says that the disk is full.
TEST(FullDiskTest, AFullDiskRefusesTheSaveAndKeepsTheOldFile) {
    if (!SmallDisk(64 * 1024).mounted()) GTEST_SKIP() << "no file system may be mounted here";
    const QByteArray old = "the design as it was";
    for (const Writer& writer : writers()) {
        // The old file's one block holds these already; writing them in place
        // needs no room.
        if (writer.bytes().size() <= 4096) continue;
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << writer.name << (inPlace ? " in place" : " replaced"));
            SmallDisk disk(256 * 1024);
            ASSERT_TRUE(disk.mounted());
            const QString path = disk.filePath(QStringLiteral("target"));
            ASSERT_TRUE(writeFile(path, old));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
            ASSERT_TRUE(disk.fill());
            QString error;
            bool written = true;
            {
                // The disk's folder is root's (755): nobody may not create files in it.
                std::optional<UnprivilegedFiles> unprivileged;
                if (inPlace) unprivileged.emplace();
                written = writer.write(path, &error);
            }
            EXPECT_FALSE(written);
            EXPECT_EQ(error,
                      QStringLiteral(
                          "Не удалось записать файл «%1»: на диске не осталось свободного места.")
                          .arg(path));
            EXPECT_EQ(readAll(path), old);
            EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{QStringLiteral("filler"), QStringLiteral("target")}));
        }
    }
}

// The document never appears under its name before it is whole: a process
// killed midway (here by the file-size limit, at the write that crosses it)
// leaves no document, where a write in place left a cut one.
TEST(NewDocumentWriteTest, AWriteKilledMidwayLeavesNoDocument) {
    GTEST_FLAG_SET(death_test_style, "fast"); // the child shares the folder's name
    QTemporaryDir dir;
    const QByteArray bytes(4 << 20, 'x');
    const auto killedWriting = [&] {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit limit{1 << 20, 1 << 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        writeNewDocument(dir.path(), bytes, QDateTime::currentDateTime(), nullptr);
        std::_Exit(0); // not killed: the size limit did not apply
    };
    EXPECT_EXIT(killedWriting(), testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.odt")}, QDir::Files).isEmpty())
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

TEST(NewDocumentWriteTest, AStagedFileNeverTakesAName) {
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("taken.odt"));
    QFile old(taken);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("someone's document");
    old.close();

    QString error;
    {
        StagedFile file(dir.path());
        ASSERT_TRUE(file.write("new", &error)) << error.toStdString();
        EXPECT_EQ(file.giveName(taken, &error), StagedFile::Naming::Taken);
        EXPECT_EQ(readAll(taken), "someone's document");
        const QString free = dir.filePath(QStringLiteral("free.odt"));
        ASSERT_EQ(file.giveName(free, &error), StagedFile::Naming::Named) << error.toStdString();
        EXPECT_EQ(readAll(free), "new");
        // Made like any new file, not private to its owner as temporary files are.
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QFile plainFile(plain);
        ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
        plainFile.close();
        EXPECT_EQ(QFileInfo(free).permissions(), QFileInfo(plain).permissions());
        plainFile.remove();
    }
    {
        StagedFile unnamed(dir.path());
        ASSERT_TRUE(unnamed.write("dropped", &error));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("free.odt"), QStringLiteral("taken.odt")}));
}

TEST(NewDocumentWriteTest, AFolderThatCannotBeWrittenIsNamedInTheError) {
    QString error;
    const QString folder = QStringLiteral("/nonexistent/folder");
    EXPECT_TRUE(writeNewDocument(folder, "x", QDateTime::currentDateTime(), &error).isEmpty());
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Не удалось записать файл «/nonexistent/folder/seal-")))
        << error.toStdString();
}

} // namespace
} // namespace morvi
