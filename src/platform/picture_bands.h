#pragma once
// Reading a picture file that the user chose, band by band: the common part of
// the picture loaders (picture_loader.h).
#include <QString>

namespace morvi {

class ImageBandSink;

// Opens the file (a regular file only, never waiting on a pipe or a device),
// tells its format by its content and hands the picture to `sink`: a BMP
// straight from the file, a band of rows at a time, in readBmp's format (RLE
// files decoded); a JPEG in 32-bit bands as libjpeg decodes it; any other
// format Qt reads (PNG, GIF, ...) as one band, with its transparency. The
// extension only helps Qt with formats it cannot recognise. A file that cannot
// be read, a picture without pixels (0 x 0), beyond 64 megapixels or beyond
// the sides Qt's reader takes (a PNG over 1,000,000 points a side) gives false
// and an error naming the file: "Не удалось открыть рисунок «name»: reason"
// (error may be null); the sink may have had some bands by then.
bool readPictureBands(const QString& fileName, ImageBandSink& sink, QString* error);

} // namespace morvi
