/*
 * Completes a chosen file name so that applying it twice changes nothing more.
 */
#include "model/design_file_name.h"

namespace morvi {

QString designFileName(const QString& chosen) {
    const QString extension = QStringLiteral(".m80");
    if (chosen.contains(extension, Qt::CaseSensitive)) return chosen;
    return chosen + extension;
}

} // namespace morvi
