#pragma once
// The final seal bitmap: the seal rendered by the pipeline in its final mode
// into a square 16-bit bitmap (RGB 5-6-5) of n x n pixels. This is the only
// place where the finishing stage calls the renderer.
#include "model/seal_state.h"
#include "render/renderer.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// Replaces bitmap by an n x n Format_RGB16 bitmap (n brought into
// kMinFinalSide..kMaxFinalSide) with the seal drawn in it, the progress of the
// long stages going to host's status bar. The caller has checked that the
// outline is set. The result says whether a seal was drawn (not for an outline
// of sides that has no side: the bitmap is then white) and carries what the
// caller stores.
RenderResult renderFinalSeal(const SealState& design, RenderHost* host, int32_t n, QImage& bitmap);

} // namespace morvi
