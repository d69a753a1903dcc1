#pragma once
// The undo stack of the final seal bitmap: snapshot n (1-based) is the file
// folder + "morviundo<n>.bmp", a 16-bit bit-field BMP (masks 0xF800, 0x07E0,
// 0x001F) of the bitmap as it was before one change. The stack has no size
// limit. No widgets: the page shows the undo button while count() > 0.
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

namespace morvi {

class UndoStack {
  public:
    // folder: the program's private temporary folder, with a trailing separator;
    // empty when the program has none, and then no snapshot can be taken.
    explicit UndoStack(QString folder) : folder_(std::move(folder)) {}

    int32_t count() const { return count_; }
    QString fileName(int32_t n) const;

    // Writes the bitmap as snapshot count() + 1 and counts it. On failure (disk
    // full, folder gone) nothing is counted, no partial file stays, and the
    // message for the user is returned.
    std::optional<QString> push(const QImage& bitmap);

    // Loads the last snapshot into bitmap, erases its file (a failure to erase
    // is ignored) and uncounts it. A snapshot that cannot be read leaves the
    // bitmap, the count and the file as they were and returns the message.
    std::optional<QString> pop(QImage& bitmap);

    // Erases the snapshots from the last down to the first. A file that is
    // already gone counts as erased; one that cannot be erased stops there, the
    // count staying at its number, and its message is returned.
    std::optional<QString> clear();

  private:
    QString folder_;
    int32_t count_ = 0;
};

} // namespace morvi
