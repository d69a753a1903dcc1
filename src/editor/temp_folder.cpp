#include "editor/temp_folder.h"

#include "model/temp_files.h"

#include <QDir>
#include <QFile>

namespace morvi {

TempFolder::TempFolder() : dir_(QDir::tempPath() + QStringLiteral("/morvi-XXXXXX")) {
    path_ = dir_.isValid() ? dir_.path() + QLatin1Char('/') : tempDir();
}

void TempFolder::eraseFiles(int undoCount) const {
    QFile::remove(file(kNewSealFile));
    QFile::remove(file(kTransferFile));
    for (int n = undoCount; n > 0; --n) QFile::remove(file(undoFileName(n)));
}

void TempFolder::remove() {
    if (dir_.isValid()) dir_.remove();
}

} // namespace morvi
