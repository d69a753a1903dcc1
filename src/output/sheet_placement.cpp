#include "output/sheet_placement.h"

#include "platform/rounding.h"

#include <algorithm>
#include <cmath>

namespace morvi {

namespace {

// Pixel positions of absurd places stay far inside int32, offsets included.
int32_t pixel(double value) {
    return roundHalfEvenClamped(std::clamp(value, -1e6, 1e6));
}

double hundredths(double value) {
    return roundHalfEvenClamped(value * 100) / 100.0;
}

double share(int px, int sizePx, double sheetCm) {
    // One pixel has no width to divide by: its only column is the sheet's edge.
    if (sizePx <= 1) return 0.0;
    return px * sheetCm / (sizePx - 1);
}

// px * cm / sheetCm. A sheet of no size (from a damaged file) has no place on
// it: the quotient is the unbounded one of floating division, which pixel()
// puts far off the thumbnail on the side of the place, or at 0 for a place at 0.
double along(int px, double cm, double sheetCm) {
    const double product = px * cm;
    if (sheetCm != 0) return product / sheetCm;
    if (!(product != 0)) return 0; // 0 / 0 and NaN give 0 in pixel()
    return std::signbit(product) == std::signbit(sheetCm) ? HUGE_VAL : -HUGE_VAL;
}

// Below low (or no number) it is low; above high it is high.
double bounded(double value, double low, double high) {
    if (!(value >= low)) return low;
    return std::min(value, high);
}

} // namespace

BoundedSheet boundedSheetOf(const SealState& state) {
    return {bounded(state.sheetWidthCm, 1.0, kMaxSheetLengthCm),
            bounded(state.sheetHeightCm, 1.0, kMaxSheetLengthCm),
            bounded(state.sealPosXCm, 0.0, kMaxSheetLengthCm),
            bounded(state.sealPosYCm, 0.0, kMaxSheetLengthCm),
            bounded(state.sealSizeMm, 1.0, kMaxSheetLengthCm * 10)};
}

QSize thumbnailSize(double widthCm, double heightCm) {
    if (widthCm >= heightCm)
        return {kThumbnailSidePx, pixel(along(kThumbnailSidePx, heightCm, widthCm))};
    return {pixel(along(kThumbnailSidePx, widthCm, heightCm)), kThumbnailSidePx};
}

QPoint crosshairPixel(QSize thumbnail, double widthCm, double heightCm, double xCm, double yCm) {
    return {pixel(along(thumbnail.width(), xCm, widthCm)),
            pixel(along(thumbnail.height(), yCm, heightCm))};
}

QPointF clickedPlace(QPoint at, QSize thumbnail, double widthCm, double heightCm) {
    return {hundredths(share(at.x(), thumbnail.width(), widthCm)),
            hundredths(share(at.y(), thumbnail.height(), heightCm))};
}

} // namespace morvi
