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
    for (int p = 1; p <= kCentrePicCount; ++p) shown += s.centrePicShown[p] ? 1 : 0;
    startProgress(shown);

    for (int p = 1; p <= kCentrePicCount; ++p) {
        if (!s.centrePicShown[p]) continue;
        stepProgress();

        const QImage& mask = s.centrePicBitmap[p];
        int64_t w0 = 0, h0 = 0;
        if (s.centrePicAutoSize[p]) {
            const int64_t box = s.mmtop(w.canvasPx, (w.inscribedRadius - w.depth) * 2);
            w0 = box, h0 = box;
        } else {
            w0 = mask.width(), h0 = mask.height();
        }
        const int64_t width = w0 * s.centrePicWidthPct[p] / 100;
        const int64_t height = h0 * s.centrePicHeightPct[p] / 100;
        // No size (or a box turned negative by a depth past the inscribed radius):
        // nothing to draw.
        if (width <= 0 || height <= 0 || width > kMaxPicturePx || height > kMaxPicturePx) continue;

        const int64_t left =
            int64_t{w.centreXPx} + s.mmtop(w.canvasPx, s.centrePicOffsetX[p]) - width / 2;
        const int64_t top =
            int64_t{w.centreYPx} + s.mmtop(w.canvasPx, s.centrePicOffsetY[p]) - height / 2;
        // Only the part inside the target is built: the scratch bitmaps never
        // exceed the target, however large the picture.
        const int64_t visLeft = std::max<int64_t>(left, 0);
        const int64_t visTop = std::max<int64_t>(top, 0);
        const int64_t visRight = std::min<int64_t>(left + width, target.width());
        const int64_t visBottom = std::min<int64_t>(top + height, target.height());
        if (visLeft >= visRight || visTop >= visBottom) continue;
        const auto vw = static_cast<int32_t>(visRight - visLeft);
        const auto vh = static_cast<int32_t>(visBottom - visTop);

        // The mask at size, black on white; a reduction keeps any black it merges.
        QImage rimage(vw, vh, QImage::Format_RGB32);
        raster::fillWhite(rimage);
        raster::stretchBlt(rimage,
                           {static_cast<int32_t>(left - visLeft),
                            static_cast<int32_t>(top - visTop),
                            static_cast<int32_t>(left + width - visLeft),
                            static_cast<int32_t>(top + height - visTop)},
                           mask, {0, 0, mask.width(), mask.height()}, raster::Rop::SrcAnd);

        // Colouring: C everywhere, ORed with the mask, leaves C on the ink and
        // white elsewhere.
        const TColor colour = s.centrePicColour[p] != 0 ? s.centrePicColour[p] : s.inkColour;
        // (The fill covers every pixel, so timage need not start as a copy, and
        // the result can take rimage's place instead of being copied back.)
        QImage timage(vw, vh, QImage::Format_RGB32);
        const QPoint whole[] = {{0, 0}, {vw, 0}, {vw, vh}, {0, vh}};
        raster::fillPolygon(timage, whole, colour);
        raster::stretchBlt(timage, {0, 0, vw, vh}, rimage, {0, 0, vw, vh}, raster::Rop::SrcPaint);
        rimage = std::move(timage);

        // White leaves the seal as it is; the colour is ANDed with what is there.
        raster::stretchBlt(target,
                           {static_cast<int32_t>(visLeft), static_cast<int32_t>(visTop),
                            static_cast<int32_t>(visRight), static_cast<int32_t>(visBottom)},
                           rimage, {0, 0, vw, vh}, raster::Rop::SrcAnd);
    }
}

} // namespace morvi
