#pragma once
// The renderer's working state, for tests that set up or check one layer on its
// own (a depth before a band, the character tables before a ring).
#include "render/renderer.h"

namespace morvi {

class RendererTestAccess {
  public:
    static RenderState& state(Renderer& r) { return r.w; }
};

namespace testing_support {

inline RenderState& work(Renderer& r) {
    return RendererTestAccess::state(r);
}

} // namespace testing_support
} // namespace morvi
