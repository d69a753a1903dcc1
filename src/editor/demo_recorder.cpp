#include "editor/demo_recorder.h"

#include "platform/cp1251.h"
#include "platform/demo_file.h"
#include "platform/file_write.h"
#include "platform/system_reason.h"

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
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        const int code = errno;
        ::close(fd);
        return fail(systemReason(code));
    }
    // Unbuffered: a record is in the file as soon as it is written, so a
    // recording cut short by the end of the program keeps all it recorded.
    path_ = path;
    errno = 0;
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        const QString reason = systemReason(file_.error(), errno);
        ::close(fd);
        return fail(reason);
    }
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
    errno = 0;
    if (file_.write(record) == record.size()) return true;
    const int code = errno;
    if (error) *error = fileWriteError(path_, systemReason(file_.error(), code));
    stop();
    return false;
}

void DemoRecorder::stop() {
    demoRecording_ = false;
    file_.close();
}

} // namespace morvi
