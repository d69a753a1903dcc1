/*
 * Keeps earlier states of a bitmap in numbered files, with count_ as the only record of how many
 * there are. push() writes number count_ + 1, pop() loads number count_, and clear() deletes
 * downwards. count_ changes only after the write, load or deletion has succeeded.
 */
#include "output/undo_stack.h"

#include "model/temp_files.h"
#include "platform/bmp_io.h"
#include "platform/file_write.h"
#include "platform/raster.h"
#include "platform/regular_file.h"
#include "platform/system_reason.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace morvi {

QString UndoStack::fileName(int32_t n) const {
    return folder_ + undoFileName(n);
}

std::optional<QString> UndoStack::push(const QImage& bitmap) {
    if (folder_.isEmpty())
        return QStringLiteral("Не удалось сохранить снимок для отмены: нет временной папки.");
    const QString path = fileName(count_ + 1);
    const QByteArray bytes = writeBmp16(bitmap);
    // Written beside the name and renamed at the end, so that a failure leaves
    // no half-written snapshot behind.
    QString error;
    if (!writeFileReplacing(path, bytes, &error)) return error;
    ++count_;
    return std::nullopt;
}

std::optional<QString> UndoStack::pop(QImage& bitmap) {
    // An empty stack is no error: the result is the same as on success, with the bitmap untouched.
    if (count_ <= 0) return std::nullopt;
    const QString path = fileName(count_);
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why))
        return QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, why);
    // Cleared so that a failed read is not explained by an older error.
    errno = 0;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Не удалось прочитать файл «%1»: %2.")
            .arg(path, systemReason(file.error(), errno));
    file.close();
    QImage snapshot = readBmp(bytes, &why);
    if (snapshot.isNull())
        return QStringLiteral("Не удалось прочитать файл «%1»: %2.").arg(path, why);
    // readBmp() chooses the format from the file's depth and masks, RGB16 for what push() writes.
    if (snapshot.format() != raster::kFinalBitmapFormat)
        snapshot = snapshot.convertToFormat(raster::kFinalBitmapFormat);
    bitmap = std::move(snapshot);
    // A file left behind here is replaced later: after popping number 3, the next push() writes
    // number 3 again.
    QFile::remove(path);
    --count_;
    return std::nullopt;
}

std::optional<QString> UndoStack::clear() {
    while (count_ > 0) {
        const QString path = fileName(count_);
        if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
            return QStringLiteral("Не удалось удалить файл «%1»: %2.")
                .arg(path, systemReason(errno));
        // Counting down file by file lets a later call resume at the one that failed.
        --count_;
    }
    return std::nullopt;
}

} // namespace morvi
