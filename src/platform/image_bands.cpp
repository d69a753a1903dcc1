#include "platform/image_bands.h"

#include <cstring>

namespace morvi {

bool WholeImage::begin(QSize size) {
    size_ = size;
    image_ = QImage();
    refused_ = false;
    return true;
}

void WholeImage::band(const QImage& band, int top) {
    if (refused_ || band.isNull()) return;
    if (image_.isNull()) {
        if (top == 0 && band.size() == size_) {
            image_ = band;
            return;
        }
        image_ = QImage(size_, band.format());
        if (image_.isNull()) {
            refused_ = true;
            return;
        }
        image_.setColorTable(band.colorTable());
        image_.setDotsPerMeterX(band.dotsPerMeterX());
        image_.setDotsPerMeterY(band.dotsPerMeterY());
    }
    // Every band of one picture has the same format and width.
    const QImage same =
        band.format() == image_.format() ? band : band.convertToFormat(image_.format());
    const int rows = std::min(same.height(), image_.height() - top);
    const qsizetype stride = image_.bytesPerLine(), bandStride = same.bytesPerLine();
    uchar* const to = image_.bits() + top * stride;
    const uchar* const from = same.constBits();
    if (stride == bandStride) {
        std::memcpy(to, from, size_t(rows * stride));
        return;
    }
    // Rows one by one: a tall picture one pixel wide has millions of them.
    const auto bytes = size_t(std::min(stride, bandStride));
    for (int y = 0; y < rows; ++y) std::memcpy(to + y * stride, from + y * bandStride, bytes);
}

} // namespace morvi
