#include "editor/temp_folder.h"

#include "model/temp_files.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace morvi {

namespace {

// The names mkdtemp gives for the pattern "morvi-XXXXXX".
bool isPrivateFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^morvi-[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

// The system's temporary folder as the user set it. QDir::tempPath() is empty
// for a TMPDIR that names no folder; the name itself is taken then, so that
// making the private folder fails with the system's reason instead of making
// it in the working folder.
QString systemTempFolder() {
    const QString existing = QDir::tempPath();
    if (!existing.isEmpty()) return existing;
    const QString set = qEnvironmentVariable("TMPDIR");
    return QDir::cleanPath(
        QFileInfo(set.isEmpty() ? QStringLiteral("/tmp") : set).absoluteFilePath());
}

QString rootOrSystem(const QString& root) {
    return root.isEmpty() ? systemTempFolder() : root;
}

} // namespace

TempFolder::TempFolder(const QString& root) : root_(rootOrSystem(root)) {
    removeFoldersLeftBehind(root_);
    // mkdtemp, not QTemporaryDir: its errno is the reason the user is told.
    // The folder is the user's own (mode 0700), its name "morvi-" and six
    // letters or digits.
    QByteArray made = QFile::encodeName(QDir(root_).filePath(QStringLiteral("morvi-XXXXXX")));
    if (::mkdtemp(made.data()) == nullptr) {
        reason_ = systemReason(errno);
        return;
    }
    const QString folder = QFile::decodeName(made);
    // Held until the program ends; a program killed leaves a lock that no live
    // program holds, which tells the next program to remove its folder.
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockFile));
    lock->setStaleLockTime(0);
    errno = 0;
    if (!lock->tryLock(0)) {
        // The folder is new and no one else's: only the system (a full disk, a
        // file size limit) refuses the lock file. QLockFile keeps errno, but
        // does not promise to.
        const int failure = errno;
        reason_ = failure != 0 ? systemReason(failure)
                               : QStringLiteral("в ней не удалось создать файл блокировки");
        QDir(folder).removeRecursively();
        return;
    }
    path_ = folder + QLatin1Char('/');
    lock_ = std::move(lock);
}

QString TempFolder::unavailableMessage() const {
    if (reason_.isEmpty()) return QString();
    return QStringLiteral("Не удалось создать временную папку программы в «%1»: %2. "
                          "Снимки для отмены хранить негде, поэтому отмена (кнопка «Undo») и "
                          "редактирование печати работать не будут.")
        .arg(QDir::toNativeSeparators(root_), reason_);
}

TempFolder::~TempFolder() {
    remove();
}

QString TempFolder::file(const QString& name) const {
    return available() ? path_ + name : QString();
}

void TempFolder::eraseFiles(int undoCount) const {
    if (!available()) return;
    QFile::remove(file(kNewSealFile));
    QFile::remove(file(kTransferFile));
    for (int n = undoCount; n > 0; --n) QFile::remove(file(undoFileName(n)));
}

void TempFolder::remove() {
    if (!available()) return;
    lock_.reset(); // unlocks: erases the lock file
    QDir(path_).removeRecursively();
    path_.clear();
}

int TempFolder::removeFoldersLeftBehind(const QString& root) {
    const QDir base(rootOrSystem(root));
    int removed = 0;
    const QFileInfoList entries =
        base.entryInfoList({QStringLiteral("morvi-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Only real folders of this user: never a link to somewhere else, never
        // another user's folder in a shared temporary folder.
        if (entry.isSymLink() || !isPrivateFolderName(entry.fileName()) ||
            entry.ownerId() != ::getuid())
            continue;
        const QString lockPath = QDir(entry.filePath()).filePath(kLockFile);
        if (!QFileInfo(lockPath).isFile()) continue;
        QLockFile lock(lockPath);
        // Only the owner's death makes a lock stale, however long it was held.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) continue; // a live program holds it
        lock.unlock();                  // erases the lock file; no program holds the folder now
        if (QDir(entry.filePath()).removeRecursively()) ++removed;
    }
    return removed;
}

} // namespace morvi
