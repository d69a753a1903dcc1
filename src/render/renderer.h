#pragma once
// The seal renderer: draws the seal described by a SealState into any QImage,
// the preview's 32-bit image or the final 16-bit bitmap. It never touches a
// widget; what it needs of the windows comes through RenderHost.
//
// The layer routines are members so that they share one RenderState; each group
// is implemented in its own file (pipeline, bands, pictures, glyphs, rings,
// side split, centre text).
#include "model/seal_state.h"
#include "render/render_state.h"

#include <QImage>
#include <QString>
#include <memory>

namespace morvi {

// What the renderer asks of the windows.
class RenderHost {
public:
    virtual ~RenderHost() = default;
    // Whether the preview window is visible; a preview render is skipped while it is not.
    virtual bool previewVisible() const = 0;
    // Shows a status-bar text; the empty text clears it.
    virtual void showStatus(const QString& text) = 0;
};

class Renderer {
public:
    // `host` may be null: previews then count as visible and progress goes nowhere.
    explicit Renderer(SealState& state, RenderHost* host = nullptr);

    // Draws the whole seal into target (any size, any format). final: the final
    // seal bitmap ("Создать"), which reports progress; otherwise a preview.
    void preview(QImage& target, bool final);

    SealState& s;
    RenderState w;

    // Bands: a solid pair of lines or a band of pattern pictures along the outline.
    void lineit(const QImage& pattern, int32_t count, double outer, double inner, double depthMm,
                double gap, QImage& target, TColor colour, bool fromPictures,
                const TBandStyle& style, bool keepDepth);

    // Centre pictures.
    void putpicture(QImage& target);

    // Text rings and the centre text block.
    void putalllines(QImage& target);
    void putcenlines(QImage& target);

    // Progress: counts one work unit and, in a final render, shows
    // progressPrefix + percentage + "%" when that text changes.
    void stepProgress();
    // Starts a layer of `total` work units.
    void startProgress(int32_t total);

    RenderHost* host() const { return host_; }

private:
    RenderHost* host_;
    QString lastStatus_;
    friend class RendererTestAccess;
};

} // namespace morvi
