#include "render/renderer.h"

namespace morvi {

// The centre text block is not laid out yet.
void Renderer::putcenlines(QImage& target) { (void)target; }

} // namespace morvi
