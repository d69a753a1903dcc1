#include "platform/regular_file.h"

#include "platform/message_text.h"
#include "platform/system_reason.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvi {
namespace {

QString openFailure(int error, const QByteArray& path) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return msg("файл не найден");
    case ENXIO: { // a socket, or a device that is not there
        struct stat info {};
        if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            return fileKindReason(info.st_mode);
        break;
    }
    default:
        break;
    }
    return msg("файл не читается (%1)").arg(systemReason(error));
}

} // namespace

bool openRegularFile(QFile& file, const QString& path, QString* reason) {
    QString localReason;
    if (!reason) reason = &localReason;
    file.close(); // closed on every failure, whatever it held before
    if (path.isEmpty()) {
        *reason = msg("файл не найден");
        return false;
    }
    // O_NONBLOCK: opening a pipe without a writer, or a device that waits for a
    // line, returns at once instead of waiting.
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *reason = openFailure(errno, encoded);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *reason = openFailure(errno, encoded);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *reason = fileKindReason(info.st_mode);
        ::close(fd);
        return false;
    }
    // Reads of a regular file never wait anyway; the flag is cleared so that the
    // descriptor behaves as any other.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        *reason = openFailure(errno, encoded);
        ::close(fd);
        return false;
    }
    errno = 0;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *reason = msg("файл не читается (%1)").arg(systemReason(file.error(), errno));
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace morvi
