#include "output/file_write.h"

#include <QFile>
#include <QSaveFile>

namespace morvi {

QString fileWriteError(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, reason);
}

bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error) {
    // QSaveFile writes beside the target and renames on commit; it never falls
    // back to writing the target directly (that fallback is off by default).
    QSaveFile file(path);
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

bool writeNewFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error) *error = fileWriteError(path, file.errorString());
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.close();
        file.remove(); // half a document is no document
        if (error) *error = fileWriteError(path, reason);
        return false;
    }
    file.close();
    return true;
}

} // namespace morvi
