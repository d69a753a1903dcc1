#pragma once
// A picture handed over a band of rows at a time, so that its reader and its
// user need not hold it whole at 32 bits per pixel.
#include <QImage>
#include <QSize>

namespace morvi {

class ImageBandSink {
  public:
    virtual ~ImageBandSink() = default;
    // The picture's size, before any band. False stops the reading (the sink
    // cannot take a picture this large).
    virtual bool begin(QSize size) = 0;
    // Rows top..top + band.height() - 1 of the picture, full width, in any
    // format; the bands come in any order (a run-length BMP's from the bottom
    // up) and cover the picture once.
    virtual void band(const QImage& band, int top) = 0;
};

// Puts the bands together into one image of the first band's format, colour
// table and resolution. A single band that covers the whole picture is taken
// as it is, without a copy.
class WholeImage : public ImageBandSink {
  public:
    bool begin(QSize size) override;
    void band(const QImage& band, int top) override;
    // The picture; null when memory for it was refused or no band came.
    const QImage& image() const { return image_; }

  private:
    QSize size_;
    QImage image_;
    bool refused_ = false;
};

} // namespace morvi
