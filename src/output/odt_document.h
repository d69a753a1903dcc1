#pragma once
// The word-processor document: an OpenDocument text file (.odt) holding one
// page of the sheet's size with the seal embedded as a picture anchored to the
// page at its true size, cut off at the page's edges as the printout is.
#include "model/seal_state.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QMarginsF>
#include <QRect>
#include <QRectF>
#include <QString>

namespace morvi {

// Lengths of the document in points, 1 point being 0.3527 mm.
struct OdtLayout {
    double pageWidthPt = 0;
    double pageHeightPt = 0;
    double pictureLeftPt = 0; // the whole seal's top-left corner from the
    double pictureTopPt = 0;  // page's; it may lie past the page's edges
    double pictureSizePt = 0; // the seal is square
};

// Centimetres (cm x 1000 / 35.27) and millimetres (mm x 100 / 35.27) in points.
double cmToPoints(double cm);
double mmToPoints(double mm);

// The page takes the sheet's size; the picture is the seal's S x S millimetres
// centred on its place on the sheet, as on the printout. The values are
// bounded as printing bounds them (boundedSheetOf).
OdtLayout odtLayoutOf(const SealState& state);

// What of a seal bitmap of `bitmap` pixels laid out by `layout` shows on the
// page, as paper of the sheet's size shows the printout: the pixels that
// reach onto the page, the frame on the page that shows them, ending at the
// page's edges, and how far those pixels reach past the frame on each side (a
// word processor pulls a picture that sticks out back onto the page, so the
// document holds only what lies on it). No pixels when the seal lies wholly
// off the page.
struct OdtPicture {
    QRect pixels;     // of the bitmap
    QRectF framePt;   // from the page's top-left corner
    QMarginsF clipPt; // of the pixels' picture, past the frame
};
OdtPicture odtPictureOf(const OdtLayout& layout, QSize bitmap);

// The whole .odt file: "mimetype" first and stored, then the manifest, the
// styles (the page), the content (the frame) and the part of the seal that the
// page shows as PNG (none when it shows nothing). Empty with *error (may be
// null) when it cannot be built.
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
