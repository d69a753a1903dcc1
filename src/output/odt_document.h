#pragma once
// The word-processor document: an OpenDocument text file (.odt) holding one
// page of the sheet's size with the seal embedded as a picture anchored to the
// page at its true size.
#include "model/seal_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

namespace morvi {

// Lengths of the document in points, 1 point being 0.3527 mm.
struct OdtLayout {
    double pageWidthPt = 0;
    double pageHeightPt = 0;
    double pictureLeftPt = 0; // the picture's top-left corner from the page's
    double pictureTopPt = 0;
    double pictureSizePt = 0; // the picture is square
};

// Centimetres (cm x 1000 / 35.27) and millimetres (mm x 100 / 35.27) in points.
double cmToPoints(double cm);
double mmToPoints(double mm);

// The longest length the document takes, cm: a page side, a place or the
// seal. Beyond it lies no paper: PDF pages end at 508 cm.
constexpr double kMaxDocumentLengthCm = 500.0;

// The page takes the sheet's size; the picture is the seal's S x S millimetres
// centred on its place on the sheet, as on the printout. The values are
// bounded as the sheet fields and printing bound them: each side of the sheet
// at least 1 cm, the place at least 0, the seal at least 1 mm; and none longer
// than kMaxDocumentLengthCm.
OdtLayout odtLayoutOf(const SealState& state);

// The whole .odt file: "mimetype" first and stored, then the manifest, the
// styles (the page), the content (the frame) and the picture as PNG. Empty with
// *error (may be null) when it cannot be built.
QByteArray buildOdt(const QImage& seal, const OdtLayout& layout, QString* error);

// Writes bytes under a new name in folder: "seal-<date>-<time>.odt", then
// "-2", "-3"... appended while a name is taken; never over an existing file.
// The name appears only once the whole document is written and synced.
// Returns the path written, or an empty string and *error (may be null).
QString writeNewDocument(const QString& folder, const QByteArray& bytes, const QDateTime& now,
                         QString* error);

// Where documents go: the user's documents folder (created when missing), else
// the home folder. They outlive the program, unlike its temporary files.
QString documentFolder();

} // namespace morvi
