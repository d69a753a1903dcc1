#pragma once
// Opening a picture into a control: the open-picture dialog with its filter,
// then the picture loader. Any format the loader reads (BMP, JPEG, PNG, ...) is
// accepted; a file it cannot read, or one without pixels, is refused with the
// loader's message naming the file, and the caller changes nothing.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <optional>

namespace morvi {

class Dialogs;

// The picture the user chose, held no larger than `largest` (loadPictureAtMost),
// or nothing when the dialog was cancelled or the file was refused (the message
// has then been shown).
std::optional<QImage> askForPicture(Dialogs& dialogs, QSize largest);

// The one-colour mask of the picture the user chose, black where a channel is
// at or below `threshold` (loadPictureMask); nothing as above.
std::optional<QImage> askForMask(Dialogs& dialogs, uint8_t threshold);

} // namespace morvi
