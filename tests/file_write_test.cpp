// Writing files: the replace through a temporary file where the folder allows
// it, the write in place in a shared folder the user may not create files in,
// and the document given its name only once it is whole.
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "output/file_write.h"
#include "output/odt_document.h"
#include "output/picture_export.h"
#include "support/files.h"
#include "support/unprivileged_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

namespace morvi {
namespace {

using testing_support::kNobody;
using testing_support::readAll;
using testing_support::UnprivilegedFiles;

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file the program replaces goes through one of these.
struct Writer {
    const char* name;
    std::function<bool(const QString& path, QString* error)> write;
};

std::vector<Writer> writers() {
    return {
        {"bytes", [](const QString& path,
                     QString* error) { return writeFileReplacing(path, "new contents", error); }},
        {"picture",
         [](const QString& path, QString* error) {
             QImage seal(40, 40, QImage::Format_RGB16);
             seal.fill(Qt::black);
             return exportPicture(seal, path, PictureFormat::Bitmap16, error);
         }},
        {"design",
         [](const QString& path, QString* error) {
             auto state = std::make_unique<SealState>();
             return saveParameterFile(path, recordFromState(*state, StoredRenderValues{}), error);
         }},
    };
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
