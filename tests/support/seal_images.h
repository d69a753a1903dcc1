#pragma once
// Small helpers for tests that look at rendered pixels.
#include "model/outline_shapes.h"
#include "model/seal_state.h"
#include "platform/raster.h"

#include <QImage>
#include <QRect>

namespace morvi::testing_support {

// The colour at (x, y), or -1 outside the image.
inline TColor at(const QImage& image, int x, int y) {
    return raster::pixel(image, x, y).value_or(-1);
}

// A target cleared to white, as a rendering starts.
inline QImage white(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    raster::fillWhite(image);
    return image;
}

// The smallest rectangle holding every pixel that is not `background`.
inline QRect inkBox(const QImage& img, QRgb background = 0xFFFFFFFF) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// A ready rectangle outline of the given half width and half height, mm,
// drawn clockwise from the top-left corner.
inline void setRectangle(SealState& s, double halfW, double halfH) {
    s.shapeKind = kShapeRectangle;
    s.shapeReady = true;
    s.radiusX = halfW;
    s.radiusY = halfH;
    s.sideCount = 4;
    placeRectangle(s.outlineSides, halfW, halfH);
}

} // namespace morvi::testing_support
