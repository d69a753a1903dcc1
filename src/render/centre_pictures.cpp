#include "platform/raster.h"
#include "render/renderer.h"

#include <algorithm>
#include <utility>

namespace morvi {

namespace {

// Beyond this many pixels a side a picture is not drawn: no target is that big,
// and its rectangle would no longer fit the pixel coordinates.
constexpr int64_t kMaxPicturePx = int64_t{1} << 30;

} // namespace

void Renderer::putpicture(QImage& target) {
    int32_t shown = 0;
    for (int p = 1; p <= kCentrePicCount; ++p) shown += design_.centrePicShown[p] ? 1 : 0;
    startProgress(shown);

    for (int p = 1; p <= kCentrePicCount; ++p) {
        if (!design_.centrePicShown[p]) continue;
        stepProgress();

        const QImage& mask = design_.centrePicBitmap[p];
        int64_t w0 = 0, h0 = 0;
        if (design_.centrePicAutoSize[p]) {
            const int64_t box =
                design_.mmtop(working_.canvasPx, (working_.inscribedRadius - working_.depth) * 2);
            w0 = box, h0 = box;
        } else {
            w0 = mask.width(), h0 = mask.height();
        }
        const int64_t width = w0 * design_.centrePicWidthPct[p] / 100;
        const int64_t height = h0 * design_.centrePicHeightPct[p] / 100;
        // No size (or a box turned negative by a depth past the inscribed radius):
        // nothing to draw.
        if (width <= 0 || height <= 0 || width > kMaxPicturePx || height > kMaxPicturePx) continue;

        const int64_t left = int64_t{working_.centreXPx} +
                             design_.mmtop(working_.canvasPx, design_.centrePicOffsetX[p]) -
                             width / 2;
        const int64_t top = int64_t{working_.centreYPx} +
                            design_.mmtop(working_.canvasPx, design_.centrePicOffsetY[p]) -
                            height / 2;
        // Only the part inside the target is drawn, however large the picture.
        const int64_t visLeft = std::max<int64_t>(left, 0);
        const int64_t visTop = std::max<int64_t>(top, 0);
        const int64_t visRight = std::min<int64_t>(left + width, target.width());
        const int64_t visBottom = std::min<int64_t>(top + height, target.height());
        if (visLeft >= visRight || visTop >= visBottom) continue;

        // The mask at size, black on white (a reduction keeps any black it
        // merges), coloured: the colour ORed over it leaves the colour on the
        // ink and white elsewhere; white leaves the seal as it is, the colour is
        // ANDed with what is there.
        const TColor colour =
            design_.centrePicColour[p] != 0 ? design_.centrePicColour[p] : design_.inkColour;
        raster::stampMask(target,
                          {static_cast<int32_t>(visLeft), static_cast<int32_t>(visTop),
                           static_cast<int32_t>(visRight), static_cast<int32_t>(visBottom)},
                          mask,
                          {static_cast<int32_t>(left - visLeft), static_cast<int32_t>(top - visTop),
                           static_cast<int32_t>(left + width - visLeft),
                           static_cast<int32_t>(top + height - visTop)},
                          colour);
    }
}

} // namespace morvi
