#include "output/final_seal.h"

#include "platform/raster.h"

#include <algorithm>

namespace morvi {

bool renderFinalSeal(SealState& state, RenderHost* host, int32_t n, QImage& bitmap) {
    const int32_t side = std::clamp(n, kMinFinalSide, kMaxFinalSide);
    bitmap = QImage(side, side, raster::kFinalBitmapFormat);
    raster::fillWhite(bitmap);
    Renderer renderer(state, host);
    renderer.preview(bitmap, true);
    return renderer.w.sealCreated;
}

} // namespace morvi
