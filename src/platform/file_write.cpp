#include "platform/file_write.h"

#include "platform/message_text.h"
#include "platform/system_reason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvi {

QString fileWriteError(const QString& path, const QString& reason) {
    return msg("Не удалось записать файл «%1»: %2.").arg(path, reason);
}

namespace {

// Creates a hidden file of a random name in `folder`, exclusively (a clash
// takes another name), as any new file is made (0666 less the umask). Its
// descriptor and *path, or -1 with errno.
int createHidden(const QString& folder, QByteArray* path) {
    const QDir dir(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral(".morvi-%1.part")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        *path = QFile::encodeName(dir.filePath(name));
        const int fd =
            ::open(path->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes `length` bytes from `data` at `offset`; false with errno.
bool writeAllAt(int fd, const char* data, qint64 length, off_t offset) {
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(length), offset);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= written;
        offset += written;
    }
    return true;
}

// Writes the whole file at the new descriptor `fd`, syncs and closes it: the
// contents are on the disk before the file gets a name. 0 or the errno value.
int writeSyncClose(int fd, const QByteArray& bytes) {
    int code = 0;
    if (!writeAllAt(fd, bytes.constData(), bytes.size(), 0) || ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    return code;
}

// True when a file of `length` bytes is beyond the process's file-size limit.
// Such a save is refused before anything is written, with the reason the
// write that crosses the limit would give (EFBIG, as the program ignores
// SIGXFSZ): there is then no temporary file, or tail written first, to undo.
bool beyondSizeLimit(qint64 length) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           quint64(length) > quint64(limit.rlim_cur);
}

// Gives the file at `fd` its length `length` again, keeping errno.
void restoreLength(int fd, off_t length) {
    const int code = errno;
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {}
    errno = code;
}

// The file a name refers to after its symbolic links: the one to replace, in
// its own folder. A loop of links stops after 40 (stat then says so).
QString followLinks(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
    return info.filePath();
}

// A folder that refuses to create or replace a file (it is not the user's),
// while the file in it may still be one the user may write.
bool folderRefuses(int code) {
    return code == EACCES || code == EPERM;
}

// The write in place of writeFileReplacing; the reason of a failure, empty on success.
QString writeInPlace(const QByteArray& target, const QByteArray& bytes) {
    // Without waiting on a pipe put in the file's place meanwhile: with no
    // reader the open fails at once (ENXIO), with one the pipe is refused below
    // as no regular file, before a byte goes into it.
    const int fd = ::open(target.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return systemReason(errno);
    struct stat info {};
    QString reason;
    if (::fstat(fd, &info) != 0)
        reason = systemReason(errno);
    else if (!S_ISREG(info.st_mode))
        reason = fileKindReason(info.st_mode);
    else if (const int code = overwriteInPlace(fd, bytes); code != 0)
        reason = systemReason(code);
    if (::close(fd) != 0 && reason.isEmpty()) reason = systemReason(errno);
    return reason;
}

} // namespace

int overwriteInPlace(int fd, const QByteArray& bytes, LengthReservation reservation) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    const off_t oldLength = info.st_size;
    const off_t newLength = bytes.size();
    if (reservation == LengthReservation::Allocate && newLength > 0) {
        // Allocation leaves the bytes already there as they are; a failure
        // midway may have lengthened the file, which the old length undoes.
        const int code = ::posix_fallocate(fd, 0, newLength);
        if (code == EOPNOTSUPP || code == ENOSYS || code == EINVAL) {
            restoreLength(fd, oldLength);
            reservation = LengthReservation::TailFirst;
        } else if (code != 0) {
            errno = code;
            restoreLength(fd, oldLength);
            return code;
        }
    }
    // The tail goes beyond the old length: written first, it takes the space
    // the new length needs while every old byte is still there.
    qint64 head = newLength;
    if (reservation == LengthReservation::TailFirst && newLength > oldLength) {
        if (!writeAllAt(fd, bytes.constData() + oldLength, newLength - oldLength, oldLength)) {
            const int code = errno;
            restoreLength(fd, oldLength);
            return code;
        }
        head = oldLength;
    }
    if (!writeAllAt(fd, bytes.constData(), head, 0)) return errno;
    if (::ftruncate(fd, newLength) != 0 || ::fsync(fd) != 0) return errno;
    return 0;
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = fileWriteError(path, reason);
        return false;
    };
    const QString target = followLinks(path);
    const QByteArray encoded = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(encoded.constData(), &old) == 0;
    if (!exists && errno != ENOENT) return fail(systemReason(errno));
    // A folder cannot be replaced; a pipe or a device would be replaced by a
    // file where the user meant to write to it.
    if (exists && !S_ISREG(old.st_mode)) return fail(fileKindReason(old.st_mode));
    // A file the user may not write is not replaced either, though its folder
    // may allow it: the protection is the file's.
    if (exists && ::faccessat(AT_FDCWD, encoded.constData(), W_OK, AT_EACCESS) != 0)
        return fail(systemReason(errno));
    if (beyondSizeLimit(bytes.size())) return fail(systemReason(EFBIG));
    const auto inPlace = [&] {
        const QString reason = writeInPlace(encoded, bytes);
        return reason.isEmpty() ? true : fail(reason);
    };

    QByteArray temporary;
    const int fd = createHidden(QFileInfo(target).absolutePath(), &temporary);
    if (fd < 0) {
        const int code = errno;
        // A shared folder may refuse new files but let the user change this one.
        if (exists && folderRefuses(code)) return inPlace();
        return fail(systemReason(code));
    }
    // The replacement keeps the permissions of the file it replaces; a failure
    // here leaves the new file as any new file is made, which is no reason to
    // refuse the save.
    if (exists) (void)::fchmod(fd, old.st_mode & 0777);
    if (const int code = writeSyncClose(fd, bytes); code != 0) {
        ::unlink(temporary.constData());
        return fail(systemReason(code));
    }
    if (::rename(temporary.constData(), encoded.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        // A folder with the sticky bit lets only the owner replace the file,
        // but whoever may write it may change it.
        if (exists && folderRefuses(code)) return inPlace();
        return fail(systemReason(code));
    }
    return true;
}

StagedFile::StagedFile(const QString& folder) : folder_(folder) {}

StagedFile::~StagedFile() {
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
}

bool StagedFile::write(const QByteArray& bytes, QString* error) {
    const int fd = createHidden(folder_, &temporary_);
    if (fd < 0) {
        const int code = errno;
        temporary_.clear();
        if (error) *error = systemReason(code);
        return false;
    }
    if (const int code = writeSyncClose(fd, bytes); code != 0) {
        ::unlink(temporary_.constData());
        temporary_.clear();
        if (error) *error = systemReason(code);
        return false;
    }
    return true;
}

StagedFile::Naming StagedFile::giveName(const QString& path, QString* error) {
    if (temporary_.isEmpty()) {
        if (error) *error = msg("файл не записан");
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
    if (error) *error = systemReason(code);
    return Naming::Failed;
}

} // namespace morvi
