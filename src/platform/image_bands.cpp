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
    const auto bytes = size_t(std::min(same.bytesPerLine(), image_.bytesPerLine()));
    for (int y = 0; y < rows; ++y)
        std::memcpy(image_.scanLine(top + y), same.constScanLine(y), bytes);
}

} // namespace morvi
