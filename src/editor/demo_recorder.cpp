#include "editor/demo_recorder.h"

#include "platform/cp1251.h"
#include "platform/demo_file.h"
#include "platform/file_write.h"
#include "platform/system_reason.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvi {

bool DemoRecorder::start(const QString& path, QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error) *error = QStringLiteral("Не удалось создать файл «%1»: %2.").arg(path, reason);
        return false;
    };
    // Without waiting: a named pipe that nobody reads would hold the window at
    // start-up. A pipe that is read, or a device, is written as it takes it.
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int code = errno;
        struct stat info {};
        // A pipe nobody reads (ENXIO) or a folder: say which.
        if ((code == ENXIO || code == EISDIR) && ::stat(encoded.constData(), &info) == 0 &&
            !S_ISREG(info.st_mode))
            return fail(fileKindReason(info.st_mode));
        return fail(systemReason(code));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    struct stat info {};
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 || ::fstat(fd, &info) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(systemReason(code));
    }
    path_ = path;
    fd_ = fd;
    regularFile_ = S_ISREG(info.st_mode);
    recorded_ = 0;
    demoRecording_ = true;
    return true;
}

DemoStep DemoRecorder::tick(QString* error) {
    if (!demoRecording_) return DemoStep::Over;
    demoPrevCursor_ = demoCursor_;
    demoCursor_ = input_.cursorPosition();
    if (demoCursor_ != demoPrevCursor_ && !write(demoCursorRecord(demoCursor_), error))
        return DemoStep::Failed;

    switch (input_.heldKey()) {
    case kScanEsc:
        // The demonstrator clicks with Esc: the click is carried out and recorded.
        input_.clickLeft();
        if (!write(demoCodeRecord(DemoCode::Click), error)) return DemoStep::Failed;
        break;
    case kScanF1:
        if (!write(demoCodeRecord(DemoCode::Pause), error)) return DemoStep::Failed;
        break;
    case kScanF2:
        stop();
        return DemoStep::Over;
    default:
        break;
    }
    return DemoStep::Going;
}

DemoStep DemoRecorder::typed(DemoEditor editor, const QString& text, QString* error) {
    if (!demoRecording_) return DemoStep::Over;
    for (const char byte : toCp1251(text)) {
        if (uint8_t(byte) < 10) continue;
        if (!write(demoCharacterRecord(DemoCode(uint8_t(editor)), uint8_t(byte)), error))
            return DemoStep::Failed;
    }
    return DemoStep::Going;
}

bool DemoRecorder::write(const QByteArray& record, QString* error) {
    // Without a buffer: a record is in the file as soon as it is written, so
    // a recording cut short by the end of the program keeps all it recorded.
    qint64 written = 0;
    while (written < record.size()) {
        const ssize_t n =
            ::write(fd_, record.constData() + written, size_t(record.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        const int code = n < 0 ? errno : EIO; // a file that takes nothing is not waited on
        // The part of the record that went in is taken out again: the file
        // ends after a whole record, as a recording ended by F2 does.
        if (written > 0 && regularFile_)
            while (::ftruncate(fd_, recorded_) != 0 && errno == EINTR) {}
        if (error) *error = fileWriteError(path_, systemReason(code));
        stop();
        return false;
    }
    recorded_ += written;
    return true;
}

void DemoRecorder::stop() {
    demoRecording_ = false;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace morvi
