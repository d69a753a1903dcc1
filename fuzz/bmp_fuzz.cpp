// readBmp on arbitrary bytes, run-length files decoded: an image or an error,
// never a crash; what the strict reader (the parameter file's) reads is the
// same; and what it reads survives our own writers unchanged.
#include "platform/bmp_io.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const QImage image = morvi::readBmp(bytes, &error, morvi::BmpRunLength::Decoded);
    QString strictError;
    const QImage strict = morvi::readBmp(bytes, &strictError);
    if (strict.isNull() ? strictError.isEmpty() : strict != image) std::abort();
    if (image.isNull()) {
        if (error.isEmpty()) std::abort();
        return 0;
    }
    if (image.width() <= 0 || image.height() <= 0) std::abort();
    // The checks below copy the picture some times over; a run-length file of
    // a hundred bytes can declare tens of millions of pixels, whose reading
    // is what counts here. Small pictures try every format's round trip.
    if (int64_t{image.width()} * image.height() > (int64_t{1} << 22)) return 0;

    // Band by band, three rows at a time, as the picture slots read a file.
    morvi::BmpBands bands;
    if (!bands.readHeaders(bytes, bytes.size(), morvi::BmpRunLength::Decoded, &error)) std::abort();
    if (!bands.runLength()) {
        QImage banded = bands.makeImage(image.height());
        for (int top = 0; top < image.height(); top += 3) {
            const int count = std::min(3, image.height() - top);
            QImage band = bands.makeImage(count);
            bands.decodeRows(data + bands.rowsOffset(top, count), count, band);
            for (int y = 0; y < count; ++y)
                std::memcpy(banded.scanLine(top + y), band.constScanLine(y),
                            size_t(band.bytesPerLine()));
        }
        if (banded != image) std::abort();
    }

    const QImage rgb = morvi::readBmp(morvi::writeBmp24(image), &error);
    if (rgb != image.convertToFormat(QImage::Format_RGB32)) std::abort();
    if (image.format() == QImage::Format_Mono) {
        const QImage mono = morvi::readBmp(morvi::writeBmp1(image), &error);
        if (mono.colorTable() != image.colorTable() || mono != image) std::abort();
    }
    if (image.format() == QImage::Format_RGB16) {
        if (morvi::readBmp(morvi::writeBmp16(image), &error) != image) std::abort();
    }
    return 0;
}
