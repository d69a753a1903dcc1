#include "output/undo_stack.h"

#include "model/temp_files.h"
#include "platform/bmp_io.h"
#include "platform/raster.h"

#include <QFile>
#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, file.errorString());
    ++count_;
    return std::nullopt;
}

std::optional<QString> UndoStack::pop(QImage& bitmap) {
    if (count_ <= 0) return std::nullopt;
    const QString path = fileName(count_);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    QString why;
    QImage snapshot = readBmp(bytes, &why);
    if (snapshot.isNull())
        return QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(path, why);
    if (snapshot.format() != raster::kFinalBitmapFormat)
        snapshot = snapshot.convertToFormat(raster::kFinalBitmapFormat);
    bitmap = std::move(snapshot);
    QFile::remove(path);
    --count_;
    return std::nullopt;
}

std::optional<QString> UndoStack::clear() {
    while (count_ > 0) {
        QFile file(fileName(count_));
        if (file.exists() && !file.remove())
            return QStringLiteral("Не удалось удалить файл «%1»: %2.")
                .arg(file.fileName(), file.errorString());
        --count_;
    }
    return std::nullopt;
}

} // namespace morvi
