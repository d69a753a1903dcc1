#pragma once
// Opening a picture into a control: the open-picture dialog with its filter,
// then the one picture loader. Any format the loader reads (BMP, JPEG, PNG,
// ...) is accepted; a file it cannot read, or one without pixels, is refused
// with the loader's message naming the file, and the caller changes nothing.
#include <QImage>
#include <optional>

namespace morvi {

class Dialogs;

// The picture the user chose, or nothing when the dialog was cancelled or the
// file was refused (the message has then been shown).
std::optional<QImage> askForPicture(Dialogs& dialogs);

} // namespace morvi
