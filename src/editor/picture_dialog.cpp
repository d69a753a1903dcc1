/*
 * Both public functions take the same path: a file name from the dialog, a load, then a check that
 * turns a null image into a shown error. Cancelling ends that path early without a message, so an
 * empty result covers both cases.
 */
#include "editor/picture_dialog.h"

#include "output/dialogs.h"
#include "platform/picture_loader.h"

namespace morvi {
namespace {

// The file the user chose, or nothing when the dialog was cancelled.
std::optional<QString> askForPictureFile(Dialogs& dialogs) {
    static const QString filter = QStringLiteral("Bitmaps not packed (*.bmp)|*.bmp");
    const auto chosen = dialogs.openFile(filter);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

// A null image is the one sign of failure checked; the loader's text is shown only then, and a
// usable picture passes through.
std::optional<QImage> shownIfRefused(Dialogs& dialogs, QImage picture, const QString& error) {
    if (picture.isNull()) {
        dialogs.error(error);
        return std::nullopt;
    }
    return picture;
}

} // namespace

std::optional<QImage> askForPicture(Dialogs& dialogs, QSize largest) {
    const auto path = askForPictureFile(dialogs);
    if (!path) return std::nullopt;
    QString error;
    QImage picture = loadPictureAtMost(*path, largest, &error);
    return shownIfRefused(dialogs, std::move(picture), error);
}

std::optional<QImage> askForMask(Dialogs& dialogs, uint8_t threshold) {
    const auto path = askForPictureFile(dialogs);
    if (!path) return std::nullopt;
    QString error;
    QImage mask = loadPictureMask(*path, threshold, &error);
    return shownIfRefused(dialogs, std::move(mask), error);
}

} // namespace morvi
