#include "output/final_seal.h"

#include "platform/raster.h"

#include <algorithm>
#include <memory>

namespace morvi {

RenderResult renderFinalSeal(const SealState& design, RenderHost* host, int32_t n, QImage& bitmap) {
    const int32_t side = std::clamp(n, kMinFinalSide, kMaxFinalSide);
    bitmap = QImage(side, side, raster::kFinalBitmapFormat);
    raster::fillWhite(bitmap);
    // The renderer's working tables are large: kept off the stack.
    const auto renderer = std::make_unique<Renderer>(design, host);
    return renderer->drawSeal(bitmap, true);
}

} // namespace morvi
