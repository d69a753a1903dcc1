#include "editor/temp_folder.h"

#include "model/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace morvi {

namespace {

// The names QTemporaryDir gives for the pattern "morvi-XXXXXX".
bool isPrivateFolderName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^morvi-[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

QString rootOrSystem(const QString& root) {
    return root.isEmpty() ? QDir::tempPath() : root;
}

} // namespace

TempFolder::TempFolder(const QString& root) {
    const QString base = rootOrSystem(root);
    removeFoldersLeftBehind(base);
    QTemporaryDir dir(QDir(base).filePath(QStringLiteral("morvi-XXXXXX")));
    if (!dir.isValid()) return;
    // Held until the program ends; a program killed leaves a lock that no live
    // program holds, which tells the next program to remove its folder.
    auto lock = std::make_unique<QLockFile>(QDir(dir.path()).filePath(kLockFile));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return; // the folder goes with `dir`
    dir.setAutoRemove(false);
    path_ = dir.path() + QLatin1Char('/');
    lock_ = std::move(lock);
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
