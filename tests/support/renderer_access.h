#pragma once
// The renderer's private layer routines and working state, for tests that set
// up or check one layer on its own (a depth before a band, the character tables
// before a ring, a single glyph). The program itself only ever draws a whole
// seal, so these stay out of Renderer's public face.
#include "render/renderer.h"

#include <utility>

namespace morvi {

class RendererTestAccess {
  public:
    using GlyphRequest = Renderer::GlyphRequest;

    explicit RendererTestAccess(Renderer& renderer) : r_(renderer) {}

    RenderState& working() const { return r_.working_; }
    GlyphPainter& glyphPainter() const { return r_.glyphPainter_; }

    // The layers, called with the renderer's own parameters.
    template <typename... Args> void lineit(Args&&... args) const {
        r_.lineit(std::forward<Args>(args)...);
    }
    void putpicture(QImage& target) const { r_.putpicture(target); }
    void putalllines(QImage& target) const { r_.putalllines(target); }
    void putcenlines(QImage& target) const { r_.putcenlines(target); }
    void startProgress(int32_t total) const { r_.startProgress(total); }
    template <typename... Args> void circleit(Args&&... args) const {
        r_.circleit(std::forward<Args>(args)...);
    }
    template <typename... Args> int32_t readParagraph(Args&&... args) const {
        return r_.readParagraph(std::forward<Args>(args)...);
    }
    static TSealChar placeholderChar() { return Renderer::placeholderChar(); }

    // Glyphs.
    double getcharl(const TSealChar& ch, int32_t widthPct) const {
        return r_.getcharl(ch, widthPct);
    }
    void putchar(const GlyphRequest& request, QImage& target) const { r_.putchar(request, target); }
    template <typename... Args> void putglyph(Args&&... args) const {
        r_.putglyph(std::forward<Args>(args)...);
    }

  private:
    Renderer& r_;
};

namespace testing_support {

using GlyphRequest = RendererTestAccess::GlyphRequest;

// internals(r).circleit(...): one private layer routine of r.
inline RendererTestAccess internals(Renderer& r) {
    return RendererTestAccess(r);
}

// The working state of r's current rendering.
inline RenderState& working(Renderer& r) {
    return RendererTestAccess(r).working();
}

} // namespace testing_support
} // namespace morvi
