#include "model/param_file_io.h"

#include "platform/file_write.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

namespace morvi {

std::optional<ParameterRecord> loadParameterFile(const QString& path, QString* error) {
    QFile file;
    QString reason;
    if (!openRegularFile(file, path, &reason)) {
        if (error) *error = QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, reason);
        return std::nullopt;
    }
    // In pieces: asking the device for the largest possible file at once would
    // reserve that much memory whatever the file's size.
    QByteArray bytes;
    bytes.reserve(
        static_cast<qsizetype>(std::clamp<qint64>(file.size(), 0, kMaxParameterFileBytes)));
    QByteArray chunk(qsizetype{1} << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 want = std::min<qint64>(chunk.size(), kMaxParameterFileBytes - bytes.size());
        errno = 0;
        const qint64 got = want > 0 ? file.read(chunk.data(), want) : 0;
        if (got < 0) {
            if (error)
                *error = QStringLiteral("Не удалось прочитать файл «%1»: %2.")
                             .arg(path, systemReason(file.error(), errno));
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(chunk.constData(), static_cast<qsizetype>(got));
    }
    return readParameterFile(bytes, path, error);
}

bool saveParameterFile(const QString& path, const ParameterRecord& record, QString* error) {
    const QByteArray bytes = writeParameterFile(record);
    // A file that the reader would refuse (more sides than the table stores, a
    // blob beyond the transfer buffer, a picture too large to decode, ...) is not
    // written: the old file stays and the message says what is wrong.
    QString fault;
    if (!parseParameterFile(bytes, &fault)) {
        if (error) *error = fileWriteError(path, fault);
        return false;
    }

    // Written so that a failure leaves the old design whole, also where a
    // shared folder has it written in place.
    return writeFileReplacing(path, bytes, error);
}

} // namespace morvi
