#include "model/temp_files.h"

namespace morvi {

QString undoFileName(int n) {
    return QStringLiteral("morviundo%1.bmp").arg(n);
}

} // namespace morvi
