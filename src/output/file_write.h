#pragma once
// Writing a file so that a failure never destroys what was there before.
#include <QByteArray>
#include <QString>

namespace morvi {

// Writes bytes to a temporary file in path's folder and renames it over path
// only once everything is written. On failure path is untouched, no temporary
// file is left, and *error (may be null) names the file and the reason.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, QString* error);

// Writes bytes to a new file at path; refuses (false, *error) when path exists.
bool writeNewFile(const QString& path, const QByteArray& bytes, QString* error);

// "Не удалось записать файл «path»: reason."
QString fileWriteError(const QString& path, const QString& reason);

} // namespace morvi
