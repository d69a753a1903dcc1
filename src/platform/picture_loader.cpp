#include "platform/picture_loader.h"

#include "platform/image_bands.h"
#include "platform/picture_bands.h"
#include "platform/raster.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <climits>

namespace morvi {
namespace {

// A band with transparency is put on white this many pixels (at least a row)
// at a time: few enough to take little memory, and many enough that a picture
// one pixel wide and millions of rows tall is not cut into millions of slices.
constexpr int kSlicePixels = 64 * 1024;

// The seal's bitmaps have no transparency: transparent parts of a PNG or GIF
// become the white background rather than whatever colour they hide.
QImage onWhite(const QImage& image) {
    if (!image.hasAlphaChannel()) return image;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.setDotsPerMeterX(image.dotsPerMeterX());
    opaque.setDotsPerMeterY(image.dotsPerMeterY());
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

// Calls `use` with `band` put on white, in slices of whole rows when it has
// transparency, each with its first row in the band. The users convert what
// they need a piece at a time, so an opaque band is used whole.
template <typename Use> void forEachSlice(const QImage& band, Use use) {
    if (!band.hasAlphaChannel()) {
        use(band, 0);
        return;
    }
    const int sliceRows = std::max(1, kSlicePixels / std::max(1, band.width()));
    for (int y = 0; y < band.height(); y += sliceRows) {
        const int rows = std::min(sliceRows, band.height() - y);
        use(onWhite(rows == band.height() ? band : band.copy(0, y, band.width(), rows)), y);
    }
}

class MaskSink : public ImageBandSink {
  public:
    explicit MaskSink(uint8_t threshold) : threshold_(threshold) {}

    bool begin(QSize size) override {
        mask_ = raster::makeMonoImage(size.width(), size.height());
        return !mask_.isNull();
    }

    void band(const QImage& band, int top) override {
        forEachSlice(band, [&](const QImage& slice, int y0) {
            raster::uncolor(mask_, top + y0, slice, threshold_);
        });
    }

    const QImage& mask() const { return mask_; }

  private:
    uint8_t threshold_;
    QImage mask_;
};

class LimitedSink : public ImageBandSink {
  public:
    explicit LimitedSink(QSize largest) : largest_(largest.expandedTo(QSize(1, 1))) {}

    bool begin(QSize size) override {
        size_ = size;
        decided_ = reduce_ = false;
        reduced_ = QImage();
        return whole_.begin(size);
    }

    void band(const QImage& band, int top) override {
        if (!decided_) {
            decided_ = true;
            reduce_ = band.depth() > 8 &&
                      (size_.width() > largest_.width() || size_.height() > largest_.height());
            if (reduce_) {
                reduced_ =
                    QImage(std::min(size_.width(), largest_.width()),
                           std::min(size_.height(), largest_.height()), QImage::Format_RGB32);
                raster::fillWhite(reduced_);
            }
        }
        if (!reduce_) {
            whole_.band(band, top);
            return;
        }
        // ANDed into the white picture band by band: each reduced pixel ends as
        // the AND of all the pixels it replaces, as one reduction of the whole
        // picture would make it.
        forEachSlice(band, [&](const QImage& slice, int y0) {
            const int first = top + y0;
            raster::stretchBlt(reduced_, {0, 0, reduced_.width(), reduced_.height()}, slice,
                               {0, -first, size_.width(), size_.height() - first},
                               raster::Rop::SrcAnd);
        });
    }

    QImage image() const { return reduce_ ? reduced_ : onWhite(whole_.image()); }

  private:
    QSize largest_;
    QSize size_;
    bool decided_ = false;
    bool reduce_ = false;
    WholeImage whole_;
    QImage reduced_;
};

QString memoryRefused(const QString& fileName) {
    return QString::fromUtf8("Не удалось открыть рисунок «%1»: не хватает памяти для рисунка")
        .arg(QFileInfo(fileName).fileName());
}

} // namespace

QImage loadPicture(const QString& fileName, QString* error) {
    return loadPictureAtMost(fileName, QSize(INT_MAX, INT_MAX), error);
}

QImage loadPictureAtMost(const QString& fileName, QSize largest, QString* error) {
    LimitedSink sink(largest);
    if (!readPictureBands(fileName, sink, error)) return {};
    QImage image = sink.image();
    if (image.isNull() && error) *error = memoryRefused(fileName);
    return image;
}

QImage loadPictureMask(const QString& fileName, uint8_t threshold, QString* error) {
    MaskSink sink(threshold);
    if (!readPictureBands(fileName, sink, error)) return {};
    return sink.mask();
}

} // namespace morvi
