// The program's private temporary folder: one per running program, never
// shared; the folders of programs that were killed are removed at the next
// start-up while a live program's folder stays; and with no folder at all the
// program says so once at start-up, naming the folder and the system's reason,
// and still works: the new seal comes from memory, undo says why it cannot keep
// a snapshot.
#include "editor/design_file_commands.h"
#include "editor/finishing_page.h"
#include "editor/main_window.h"
#include "editor/temp_folder.h"
#include "model/temp_files.h"
#include "output/finishing_commands.h"
#include "platform/system_reason.h"
#include "support/disk_limits.h"
#include "support/editor_fixture.h"
#include "support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::eventually;
using testing_support::FileSizeLimit;
using NewSealTest = EditorFixture;
using testing_support::readAll;
using testing_support::writeFile;

// What the user is told at start-up when no private folder can be made in
// `folder`, for the system's reason `error`.
QString noFolderMessage(const QString& folder, int error) {
    return QStringLiteral("Не удалось создать временную папку программы в «%1»: %2. "
                          "Снимки для отмены хранить негде, поэтому отмена (кнопка «Undo») и "
                          "редактирование печати работать не будут.")
        .arg(folder, systemReason(error));
}

// The entries of a folder, "." and ".." left out.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Set in a child process: the folder in which it makes its private folder.
const char* const kChildRootVariable = "MORVI_TEST_TEMP_FOLDER_ROOT";

// In a child process: makes its private folder, puts a snapshot-sized file in
// it, says where the folder is and waits to be killed.
bool runAsChildProgram() {
    const QString root = qEnvironmentVariable(kChildRootVariable);
    if (root.isEmpty()) return false;
    TempFolder folder(root);
    QFile snapshot(folder.file(undoFileName(1)));
    if (snapshot.open(QIODevice::WriteOnly)) snapshot.write(QByteArray(1 << 20, 'x'));
    snapshot.close();
    std::printf("folder=%s\n", folder.path().toLocal8Bit().constData());
    std::fflush(stdout);
    QThread::sleep(600); // killed long before
    return true;
}

// Another running program, this test's executable in the child's part of
// `test`, with its private folder in `root`.
class OtherProgram {
  public:
    OtherProgram(const QString& root, const char* test) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildRootVariable), root);
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
        // Its test framework speaks first; the line "folder=..." follows.
        QByteArray output;
        const auto said = [&output] {
            const qsizetype at = output.indexOf("folder=");
            return at >= 0 && output.indexOf('\n', at) > at;
        };
        while (!said() && process_.waitForReadyRead(60000))
            output += process_.readAllStandardOutput();
        if (!said()) return;
        const qsizetype at = output.indexOf("folder=") + 7;
        folder_ = QString::fromLocal8Bit(output.mid(at, output.indexOf('\n', at) - at));
    }
    ~OtherProgram() { killHard(); }

    QString folder() const { return folder_; }
    // kill -9: nothing of the program runs any more.
    void killHard() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(60000);
    }

  private:
    QProcess process_;
    QString folder_;
};

TEST(TempFolderTest, EachProgramHasItsOwnLockedFolder) {
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    TempFolder first(root.path());
    TempFolder second(root.path());
    ASSERT_TRUE(first.available());
    ASSERT_TRUE(second.available());
    EXPECT_NE(first.path(), second.path());
    EXPECT_TRUE(first.path().endsWith(u'/'));
    EXPECT_EQ(QFileInfo(QDir(first.path()).absolutePath()).absolutePath(),
              QDir(root.path()).absolutePath());
    EXPECT_TRUE(QFile::exists(first.file(TempFolder::kLockFile)));
    EXPECT_EQ(first.file(kNewSealFile), first.path() + kNewSealFile);

    // Making a third leaves both: their programs are alive.
    TempFolder third(root.path());
    EXPECT_TRUE(QDir(first.path()).exists());
    EXPECT_TRUE(QDir(second.path()).exists());

    const QString path = first.path();
    first.remove();
    EXPECT_FALSE(QDir(path).exists());
    EXPECT_FALSE(first.available());
}

// A program killed with kill -9 leaves its folder and its snapshots; the next
// program to start removes them, and leaves the folder of one still running.
TEST(TempFolderTest, AKilledProgramsFolderGoesAtTheNextStartUpALiveOneStays) {
    const char* self = "TempFolderTest.AKilledProgramsFolderGoesAtTheNextStartUpALiveOneStays";
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    OtherProgram killed(root.path(), self);
    OtherProgram running(root.path(), self);
    ASSERT_FALSE(killed.folder().isEmpty());
    ASSERT_FALSE(running.folder().isEmpty());
    ASSERT_NE(killed.folder(), running.folder());
    killed.killHard();
    ASSERT_EQ(readAll(killed.folder() + undoFileName(1)).size(), 1 << 20); // left behind

    TempFolder starting(root.path());
    EXPECT_TRUE(starting.available());
    EXPECT_FALSE(QDir(killed.folder()).exists());
    EXPECT_TRUE(QDir(running.folder()).exists());
    EXPECT_EQ(readAll(running.folder() + undoFileName(1)).size(), 1 << 20);
    EXPECT_TRUE(QDir(starting.path()).exists());
}

// Only folders of the program's own kind whose lock no live program holds go:
// not one without a lock file (a program may be making it), not a link to a
// folder elsewhere, not another name.
TEST(TempFolderTest, OnlyLockedFoldersOfGoneProgramsAreRemoved) {
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QDir base(root.path());
    ASSERT_TRUE(base.mkdir(QStringLiteral("morvi-nolock")));
    ASSERT_TRUE(base.mkdir(QStringLiteral("morvi-other-name")));
    ASSERT_TRUE(base.mkdir(QStringLiteral("morvi-AbC123")));
    ASSERT_TRUE(
        writeFile(base.filePath(QStringLiteral("morvi-other-name/") + TempFolder::kLockFile), ""));
    ASSERT_TRUE(writeFile(QDir(elsewhere.path()).filePath(TempFolder::kLockFile), ""));
    ASSERT_TRUE(writeFile(QDir(elsewhere.path()).filePath(QStringLiteral("keep")), "kept"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), base.filePath(QStringLiteral("morvi-LiNk99"))));
    // A lock file of a program that is gone: no process has this number.
    ASSERT_TRUE(writeFile(base.filePath(QStringLiteral("morvi-AbC123/") + TempFolder::kLockFile),
                          QByteArray::number(std::numeric_limits<int32_t>::max()) + "\nmorvi\n" +
                              QSysInfo::machineHostName().toUtf8() + '\n'));

    EXPECT_EQ(TempFolder::removeFoldersLeftBehind(root.path()), 1);
    EXPECT_FALSE(base.exists(QStringLiteral("morvi-AbC123")));
    EXPECT_TRUE(base.exists(QStringLiteral("morvi-nolock")));
    EXPECT_TRUE(base.exists(QStringLiteral("morvi-other-name")));
    EXPECT_TRUE(QFileInfo(base.filePath(QStringLiteral("morvi-LiNk99"))).isSymLink());
    EXPECT_EQ(readAll(QDir(elsewhere.path()).filePath(QStringLiteral("keep"))), "kept");
}

// A temporary folder in which no folder can be made: none, never a shared one.
TEST(TempFolderTest, NoFolderWhereNoneCanBeMade) {
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    const QString notAFolder = QDir(root.path()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeFile(notAFolder, "x"));
    TempFolder folder(notAFolder);
    EXPECT_FALSE(folder.available());
    EXPECT_TRUE(folder.path().isEmpty());
    EXPECT_TRUE(folder.file(kNewSealFile).isEmpty());
    folder.eraseFiles(3); // nothing to erase, nothing erased elsewhere
    folder.remove();
    EXPECT_EQ(readAll(notAFolder), "x");
}

// Where no folder can be made, the message names the folder and the system's
// reason; where one is made, there is no message.
TEST(TempFolderTest, SaysWhyNoFolderCanBeMade) {
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    const QString plainFile = QDir(root.path()).filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeFile(plainFile, "x"));
    const QString readOnly = QDir(root.path()).filePath(QStringLiteral("только чтение"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    // Others may look into the folders, not write in the one read-only.
    const auto lookInto = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(root.path(), lookInto | QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(readOnly, lookInto));
    const struct {
        const char* what;
        QString folder;
        int reason;
        bool unprivileged = false; // tried as an ordinary user; root writes anywhere
    } cases[] = {
        {.what = "a plain file", .folder = plainFile, .reason = ENOTDIR},
        {.what = "a folder that is not there",
         .folder = QDir(root.path()).filePath(QStringLiteral("нет такой")),
         .reason = ENOENT},
        {.what = "a folder the user may not write in",
         .folder = readOnly,
         .reason = EACCES,
         .unprivileged = true},
        {.what = "/proc", .folder = QStringLiteral("/proc"), .reason = ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<testing_support::UnprivilegedFiles> unprivileged;
        if (c.unprivileged) unprivileged.emplace();
        TempFolder folder(c.folder);
        EXPECT_FALSE(folder.available());
        EXPECT_EQ(folder.unavailableMessage(), noFolderMessage(c.folder, c.reason));
    }
    EXPECT_TRUE(entriesOf(readOnly).isEmpty());

    TempFolder made(root.path());
    ASSERT_TRUE(made.available());
    EXPECT_TRUE(made.unavailableMessage().isEmpty());
}

// A folder made whose lock file cannot be written (the disk full, here a file
// size limit of nothing): no folder, the system's reason, nothing left behind.
TEST(TempFolderTest, SaysWhyTheLockCannotBeKept) {
    if (runAsChildProgram()) return;
    QTemporaryDir root;
    std::unique_ptr<TempFolder> folder;
    {
        const FileSizeLimit nothing(0);
        folder = std::make_unique<TempFolder>(root.path());
    }
    EXPECT_FALSE(folder->available());
    EXPECT_EQ(folder->unavailableMessage(), noFolderMessage(root.path(), EFBIG));
    EXPECT_TRUE(entriesOf(root.path()).isEmpty())
        << entriesOf(root.path()).join(u' ').toStdString();
}

// The whole program with a system temporary folder that takes nothing.
class NoTempFolderTest : public EditorFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        unwritable = unwritableFolder();
        savedTmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", unwritable.toLocal8Bit());
        EditorFixture::SetUp();
    }
    void TearDown() override {
        window.reset();
        qputenv("TMPDIR", savedTmpdir);
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Shows the window; the start-up's message comes once it is up.
    void showWindow() {
        window->show();
        EXPECT_TRUE(eventually([this] { return !dialogs.errors.isEmpty(); }))
            << "no message at start-up";
    }

    // A read-only folder; where the permissions do not bind (root), a path
    // under a plain file, where no folder can be made either.
    QString unwritableFolder() {
        const QString readOnly = QDir(tmp.path()).filePath(QStringLiteral("read-only"));
        QDir().mkdir(readOnly);
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        if (::access(readOnly.toLocal8Bit().constData(), W_OK) != 0) return readOnly;
        const QString file = QDir(tmp.path()).filePath(QStringLiteral("file"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        return file;
    }

    QTemporaryDir tmp;
    QString unwritable; // the system's temporary folder while the test runs
    QByteArray savedTmpdir;
};

TEST_F(NoTempFolderTest, TheProgramStartsAndTheNewSealComesFromMemory) {
    EXPECT_FALSE(window->tempFolder().available());
    EXPECT_TRUE(window->tempFolder().path().isEmpty());
    showWindow();
    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join(u'\n').toStdString();
    dialogs.errors.clear(); // the start-up's message, checked below

    field("Edit1")->setText(QStringLiteral("2"));
    field("LabeledEdit11")->setText(QStringLiteral("55"));
    QTest::mouseClick(control<QToolButton>("SpeedButton41"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(state->frameLine1, 0.4);
    EXPECT_EQ(state->centrePicWidthPct[1], 90);
}

// One message at start-up, once the window is up (a message box before would
// take the window's place from it), and only one: it names the system's
// temporary folder and the reason, and says that undo will not work. A TMPDIR
// that names no folder is that folder, never the working folder.
TEST_F(NoTempFolderTest, SaysOnceAtStartUpWhyAndThatUndoWillNotWork) {
    const QString missing = QDir(tmp.path()).filePath(QStringLiteral("нет такой"));
    const QString workingFolder = QDir::currentPath();
    const struct {
        const char* what;
        QString tmpdir;
        QString named; // the folder the message names
        int reason;
    } cases[] = {
        {.what = "the fixture's",
         .tmpdir = unwritable,
         .named = unwritable,
         .reason = ::access(unwritable.toLocal8Bit().constData(), W_OK) != 0 ? EACCES : ENOTDIR},
        {.what = "/proc",
         .tmpdir = QStringLiteral("/proc"),
         .named = QStringLiteral("/proc"),
         .reason = ENOENT},
        {.what = "a folder that is not there",
         .tmpdir = missing,
         .named = missing,
         .reason = ENOENT},
        {.what = "a relative name of no folder",
         .tmpdir = QStringLiteral("morvi-test-no-such-folder"),
         .named = QDir(workingFolder).filePath(QStringLiteral("morvi-test-no-such-folder")),
         .reason = ENOENT},
    };
    const QStringList workingBefore = entriesOf(workingFolder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("TMPDIR", c.tmpdir.toLocal8Bit());
        dialogs.errors.clear();
        dialogs.messages.clear();
        makeWindow();
        EXPECT_FALSE(window->tempFolder().available());
        EXPECT_TRUE(dialogs.errors.isEmpty()) << "before the window is up";
        showWindow();
        EXPECT_EQ(dialogs.errors, QStringList{noFolderMessage(c.named, c.reason)});
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
        window->hide();
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.errors.size(), 1);
    }
    EXPECT_EQ(entriesOf(workingFolder), workingBefore);
}

TEST_F(NoTempFolderTest, AnEffectSaysThatNoSnapshotCanBeKept) {
    showWindow();
    dialogs.errors.clear(); // the start-up's message
    window->notebook().setCurrentWidget(&window->finishingPage());
    field("Edit13")->setText(QStringLiteral("250"));
    QTest::mouseClick(control<QToolButton>("SpeedButton3"), Qt::LeftButton);
    FinishingCommands& commands = window->finishingPage().commands();
    ASSERT_TRUE(commands.sealCreated());
    const QImage before = commands.bitmap();
    QTest::mouseClick(control<QToolButton>("SpeedButton34"), Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral(
                                  "Не удалось сохранить снимок для отмены: нет временной папки.")});
    EXPECT_EQ(commands.undoCount(), 0);
    EXPECT_TRUE(commands.bitmap() == before); // nothing changed without its snapshot
}

// The folder and its new-seal file gone while the program runs (erased, the disk
// full): the new seal still comes back.
TEST_F(NewSealTest, NeedsNoFileOnDisk) {
    ASSERT_TRUE(window->tempFolder().available());
    ASSERT_TRUE(QFile::exists(window->tempFolder().file(kNewSealFile)));
    ASSERT_TRUE(QFile::remove(window->tempFolder().file(kNewSealFile)));
    field("Edit1")->setText(QStringLiteral("2"));
    QTest::mouseClick(control<QToolButton>("SpeedButton41"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(state->frameLine1, 0.4);
}

} // namespace
} // namespace morvi
