#pragma once
// Printing the final seal at its true size: a square of the field size in
// millimetres, centred on the place typed for the sheet, in centimetres from
// the paper's top-left corner.
#include "model/seal_state.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPrinter;

namespace morvi {

struct SealPrintPlacement {
    int32_t sealMm = 40; // side of the printed square, mm (at least 1)
    double xCm = 10.5;   // the seal centre from the paper's left edge
    double yCm = 10.0;   // and from its top edge
};

// The design's seal and place, bounded as boundedSheetOf bounds them.
SealPrintPlacement printPlacementOf(const SealState& state);

// The destination of the default path in printer dots: the size from the
// bitmap's pixels per centimetre ((W - 1) / S x 10) and the printer's dots per
// pixel, which comes to Round(dpi x S / 25.4); the corner is the rounded centre
// minus half the size (integer halves).
QRect sealPrintRect(double dpiX, double dpiY, QSize bitmap, const SealPrintPlacement& p);
// The destination of the other path ("EX-метод"): each edge rounded on its own
// from the centre plus or minus half the seal.
QRect sealPrintRectEx(double dpiX, double dpiY, const SealPrintPlacement& p);

// Prints seal on printer as one page: full-page mode, so coordinates start at
// the paper's corner, not at the printable area's. exMethod chooses the
// destination rule. false and *error (may be null) when the printer refuses.
// A printer whose output is a PDF file has the file written whole, as
// writeFileReplacing writes (platform/file_write.h): a failed write (a full
// disk, the file-size limit, ...) leaves no PDF cut short and an old file as
// it was, and *error names the file and the system's reason.
bool printSeal(QPrinter& printer, const QImage& seal, const SealPrintPlacement& p, bool exMethod,
               QString* error);

// Prints seal as a PDF file at path, as printSeal does, on paper of the
// sheet's size (bounded as boundedSheetOf bounds it, turned for a sheet wider
// than high; the printer rounds it to whole points), at the design's size and
// place, by the default path. For checks without a print dialog.
bool printSealToPdf(const QImage& seal, const SealState& state, const QString& path,
                    QString* error);

} // namespace morvi
