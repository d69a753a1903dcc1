#pragma once
// The seal renderer: draws the seal described by a SealState into any QImage,
// the preview's 32-bit image or the final 16-bit bitmap. It never touches a
// widget; what it needs of the windows comes through RenderHost. It reads the
// design and never writes it: what a rendering finds out (the inscribed radius,
// the values the parameter file stores) comes back as a RenderResult.
//
// The layer routines share one private working state; each group is
// implemented in its own file (pipeline, bands, pictures, glyphs, rings, side
// split, centre text).
#include "model/seal_state.h"
#include "model/stored_render_values.h"
#include "platform/glyph_painter.h"
#include "platform/progress_text.h"
#include "render/band_cache.h"
#include "render/render_state.h"

#include <QImage>
#include <QString>
#include <optional>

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

// What a rendering hands back for the caller to store.
struct RenderResult {
    // The distance from the centre to the nearest point of the outline, mm; none
    // when the rendering stopped before measuring it (no outline set, a hidden
    // preview, an outline of no usable sides). The caller keeps it in
    // SealState::inscribedRadius.
    std::optional<double> inscribedRadius;
    // The values the parameter file stores as last values.
    StoredRenderValues stored;
    // A final rendering drew the seal ("Создать" has something to show).
    bool sealCreated = false;
};

// Only construction and drawSeal are public: the editor's preview, the final
// seal and the tools draw a whole seal and nothing less. The layer routines
// depend on the working state a rendering builds up (depth, paths, character
// tables, the measured shift), so they stay private; tests that set up and
// check one layer on its own reach them through tests/support/renderer_access.h.
class Renderer {
  public:
    // `host` may be null: previews then count as visible and progress goes nowhere.
    // The design is read at every rendering; it must outlive the renderer.
    explicit Renderer(const SealState& design, RenderHost* host = nullptr);

    // Draws the whole seal into target (any size, any format). final: the final
    // seal bitmap ("Создать"), which reports progress; otherwise a preview.
    // The renderer's one entry point: the preview window draws its picture
    // here, the finishing stage its final bitmap, and the tools either.
    RenderResult drawSeal(QImage& target, bool final);

  private:
    friend class RendererTestAccess; // tests/support/renderer_access.h

    // One glyph to draw: the character with its face, size and colour, and where
    // and how it stands.
    struct GlyphRequest {
        TSealChar ch;
        // 0: the point is the cell's bottom centre, 1 its top centre, 2 its centre,
        // other values its top-left corner.
        int32_t anchorMode = kPlaceBottom;
        double angle = 0; // radians, counter-clockwise
        int32_t widthPct = 100;
        int32_t heightPct = 100;
        int32_t x = 0, y = 0; // the anchor point, pixels of the target
        // Turns the glyph by a half turn and swaps anchor modes 0 and 1.
        bool lowerText = false;
        bool inverse = false; // drawn white
        int32_t span = 0;     // pixels of the seal field
    };

    // The ring being laid out, as circleit received it.
    struct RingRun {
        uint8_t placement = kPlaceBottom; // anchor mode of its glyphs
        bool inverse = false;
        int32_t widthPct = 100;
        int32_t heightPct = 100;
        QImage* target = nullptr;
    };

    // ---- The layers ----------------------------------------------------------

    // Bands: a solid pair of lines or a band of pattern pictures along the outline.
    void lineit(const QImage& pattern, int32_t count, double outer, double inner, double depthMm,
                double gap, QImage& target, TColor colour, bool fromPictures,
                const TBandStyle& style, bool keepDepth);
    void pictureSidesBand(const QImage& pattern, int32_t count, double outer, double depthMm,
                          QImage& target, TColor colour, const TBandStyle& style);
    void pictureEllipseBand(const QImage& pattern, int32_t count, double outer, QImage& target,
                            TColor colour, double a, double b);
    // Paints the band drawn before with `key`, counting its progress units, if
    // there is one.
    bool paintDrawnBand(const bands::BandKey& key, int64_t units, QImage& target, TColor colour);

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
    // Counts `units` progress units of cells that need no drawing.
    void skipProgress(int64_t units);

    // ---- Glyphs, text rings, side split and centre text ----------------------
    // glyphs.cpp, ring_texts.cpp, ring_path.cpp, putline.cpp, side_split.cpp,
    // centre_text.cpp; the pure word-split search is trysides in word_split.h,
    // the pure path sampling in ring_path.h.

    // Advance width, mm, of one character; it follows the width percentage only.
    double getcharl(const TSealChar& ch, int32_t widthPct);
    // Draws one glyph; colour 0 (and 0x80000000) is the ink colour.
    void putchar(const GlyphRequest& request, QImage& target);
    // Draws text in the measuring surface's face with its cell's top-left corner at
    // (x, y), at escapement tenths of a degree, in a cell `height` px tall and about
    // `width` px wide, calibrated at measuringHeight px. nudge moves an escapement
    // that is a multiple of 900 by -1.
    void putglyph(QImage& target, int32_t x, int32_t y, uint8_t text, int32_t escapement,
                  bool nudge, TColor colour, int32_t measuringHeight, int32_t height,
                  int32_t width);
    // Measures rotatedTextShift for a face by drawing "0" at -0.1 and 0 degrees.
    void getshift(const QByteArray& fontName, uint8_t charset);

    // Reads paragraph `paragraph` (0-based) of text into table[1..], at most
    // kMaxChars characters; a "*" becomes the star of ring starRing. Returns the count.
    int32_t readParagraph(const RichText& text, size_t paragraph, int32_t starRing,
                          double mmPerPoint, std::array<TSealChar, kMaxChars + 1>& table);
    // The blank of 1e-5 mm that stands for an empty ring or centre line.
    static TSealChar placeholderChar();

    // Lays out one ring whose texts are in upperChars and lowerChars, at depth.
    void circleit(uint8_t placement, bool inverse, int32_t widthPct, int32_t heightPct,
                  QImage& target);
    // Sets workChars[1..workCount] along the path between two path indices.
    void putline(int32_t span, bool edgeStart, uint8_t placement, bool inverse, int32_t widthPct,
                 int32_t heightPct, int32_t fromIndex, int32_t toIndex, QImage& target);
    // The word split: the text in workChars over inset sides first..last, walked
    // upwards (putupper) or downwards (putlower).
    void putupper(uint16_t firstSide, uint16_t lastSide, const RingRun& ring);
    void putlower(uint16_t firstSide, uint16_t lastSide, const RingRun& ring);
    // Places the text of workChars over `count` inset sides from `first`, stepping
    // by `step` (+1 upwards, -1 downwards).
    void placeOnSides(int32_t first, int32_t count, int32_t step, const RingRun& run);
    // Copies characters 1..count of a text table into workChars; workCount = count.
    void loadWorkChars(const std::array<TSealChar, kMaxChars + 1>& from, int32_t count);
    // Appends sidePath(side, fromEnd, room left) to the layout path after pathLast
    // and its length to pathLength. Returns false when the path table is full.
    bool appendSidePath(const TSide& side, bool fromEnd);

    // ---- State -----------------------------------------------------------------

    // The design being drawn; read, never written.
    const SealState& design_;
    // What the layers of the current rendering share; set again by every rendering.
    RenderState working_;
    RenderHost* host_;
    // The measuring surface and the glyph output.
    GlyphPainter glyphPainter_;
    ProgressText statusText_; // the progress text shown last
    bands::BandCache bands_;  // what the picture bands of the current rendering share
};

} // namespace morvi
