#include "editor/picture_dialog.h"

#include "output/dialogs.h"
#include "platform/picture_loader.h"

namespace morvi {

std::optional<QImage> askForPicture(Dialogs& dialogs) {
    static const QString filter = QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp");
    const auto chosen = dialogs.openFile(filter);
    if (!chosen) return std::nullopt;
    QString error;
    QImage picture = loadPicture(chosen->path, &error);
    if (picture.isNull()) {
        dialogs.error(error);
        return std::nullopt;
    }
    return picture;
}

} // namespace morvi
