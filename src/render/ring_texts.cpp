#include "render/renderer.h"

namespace morvi {

// Until the ring layout is built, rings lay out nothing but still move the depth:
// both texts empty give ring 1 with its two margins (and its underline, if any).
void Renderer::putalllines(QImage& target) {
    (void)target;
    w.layoutRing = 1;
    const TTextRing& ring = s.textRings[1];
    w.depth += ring.marginTop;
    if (w.depth > w.depthLimit) return;
    w.depth += ring.marginBottom;
    if (w.depth > w.depthLimit) return;
    if (ring.underline.thickness > 0) {
        w.progressPrefix = QStringLiteral("Наложение линии подчёркивания 1: ");
        lineit(s.underlinePictures[1], ring.underline.pictureCount, ring.underline.thickness, 0,
               w.depth, 0, target, ring.underlineColour, ring.underlineFromPictures, ring.underline,
               false);
    }
}

} // namespace morvi
