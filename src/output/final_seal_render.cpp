/*
 * Renders the design in final mode onto a white 16-bit square and returns the image.
 */
#include "output/final_seal_render.h"

#include "render/renderer.h"

namespace morvi {

QImage renderFinalSeal(SealState& state, int size, RenderHost* host) {
    QImage image(size, size, QImage::Format_RGB16);
    image.fill(Qt::white);
    Renderer(state, host).preview(image, true);
    return image;
}

} // namespace morvi
