/*
 * Tries the two folders in order and returns the first regular file with the page's name.
 */
#include "editor/help_page.h"

#include <QDir>
#include <QFileInfo>

namespace morvi {

QString findHelpPage(const QString& workingFolder, const QString& programFolder) {
    for (const QString& folder : {workingFolder, programFolder}) {
        // QDir would take an empty path as the current directory.
        if (folder.isEmpty()) continue;
        const QFileInfo page(QDir(folder).absoluteFilePath(kHelpPageName));
        if (page.isFile()) return page.absoluteFilePath();
    }
    return QString();
}

} // namespace morvi
