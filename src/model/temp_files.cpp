#include "model/temp_files.h"

#include <QDir>

namespace morvi {

QString tempDir() {
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir;
}

QString undoFileName(int n) {
    return QStringLiteral("morviundo%1.bmp").arg(n);
}

} // namespace morvi
