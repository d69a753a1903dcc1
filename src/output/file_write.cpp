#include "output/file_write.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace morvi {

QString fileWriteError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, reason);
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes beside the target, syncs and renames on commit. Where
    // the folder refuses a new file, the target is written directly: a shared
    // folder may let the user change a file but not create one.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = fileWriteError(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        file.commit();
        if (error) *error = fileWriteError(path, reason);
        return false;
    }
    if (!file.commit()) {
        if (error) *error = fileWriteError(path, file.errorString());
        return false;
    }
    return true;
}

namespace {

QString systemError(int code) {
    return qt_error_string(code);
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

StagedFile::StagedFile(const QString& folder) : folder_(folder) {}

StagedFile::~StagedFile() {
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
}

bool StagedFile::write(const QByteArray& bytes, QString* error) {
    const QDir dir(folder_);
    int fd = -1;
    // A random hidden name, created exclusively; a clash takes another.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QString name =
            QStringLiteral(".morvi-%1.part")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        temporary_ = QFile::encodeName(dir.filePath(name));
        fd = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int code = errno;
        temporary_.clear();
        if (error) *error = systemError(code);
        return false;
    }
    // Synced before it gets its name, so the name never shows a file whose
    // contents a crash could still lose.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temporary_.constData());
        temporary_.clear();
        if (error) *error = systemError(code);
    }
    return ok;
}

StagedFile::Naming StagedFile::giveName(const QString& path, QString* error) {
    if (temporary_.isEmpty()) {
        if (error) *error = QStringLiteral("файл не записан");
        return Naming::Failed;
    }
    const QByteArray target = QFile::encodeName(path);
    // A rename that refuses to replace; file systems without it (EINVAL) get
    // a hard link, which refuses the same way, and the temporary name goes.
    if (::renameat2(AT_FDCWD, temporary_.constData(), AT_FDCWD, target.constData(),
                    RENAME_NOREPLACE) == 0) {
        temporary_.clear();
        return Naming::Named;
    }
    int code = errno;
    if (code == EINVAL || code == ENOSYS || code == ENOTSUP) {
        if (::link(temporary_.constData(), target.constData()) == 0) {
            ::unlink(temporary_.constData());
            temporary_.clear();
            return Naming::Named;
        }
        code = errno;
    }
    if (code == EEXIST) return Naming::Taken;
    if (error) *error = systemError(code);
    return Naming::Failed;
}

} // namespace morvi
