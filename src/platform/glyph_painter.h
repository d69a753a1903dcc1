#pragma once
// The text facility of the seal renderer: measures and draws single characters
// in the installed fonts (Qt fonts found through fontconfig).
//
// A character comes as one byte plus the Windows charset of its format; the byte
// is read in that charset's code page (the default charset reads as code page
// 1251, the symbol charset keeps the byte). Faces that are not installed fall
// back as fontconfig decides.
//
// Metrics are the face's design metrics scaled linearly (no hinting), so every
// measurement is a pure function of face, character and size. A font here is a
// face with a cell height in pixels (ascent + descent) and an optional average
// character width. Texts are single characters, so the average width is the
// character's own advance: a font asked for an average width of W px draws its
// character in a cell exactly W px wide, and one asked for none at the face's
// natural width for that height. The glyph outline is scaled to exactly its cell.
// Output has no antialiasing and no background, and is rotated about the cell's
// top-left corner. Needs a QGuiApplication (any platform plugin, "offscreen"
// included).
#include "platform/code_pages.h"
#include "platform/colour.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

namespace morvi {

// Face, charset and styles of a character, as the seal texts give them.
struct GlyphStyle {
    QByteArray faceName; // CP1251
    uint8_t charset = 1; // Windows charset number
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    bool operator==(const GlyphStyle&) const = default;
};

// A font made for one measurement or one output.
struct GlyphFont {
    GlyphStyle style;
    int32_t heightPx = 0;   // cell height, px; 0 or less: a font of no size, which draws nothing
    int32_t avgWidthPx = 0; // average character width, px; 0 or less: the face's own at heightPx
    int32_t escapement = 0; // rotation, tenths of a degree counter-clockwise on the screen
};

// What is drawn for one character: its Unicode text and the family asked for.
struct ResolvedGlyph {
    QString text;
    QString family;
    bool operator==(const ResolvedGlyph&) const = default;
};

// The symbol faces of the star glyphs ("Symbol", "Wingdings", "Webdings") are not
// installed on Linux. Each star character of them is drawn as the Unicode
// character that the published mapping of that symbol font gives, in a face that
// has it. Null when (face, byte) is not one of those stars. Faces compare
// without regard to case, as font names do.
const ResolvedGlyph* starGlyphSubstitute(const QByteArray& faceName, uint8_t character);

class GlyphPainter {
  public:
    GlyphPainter();
    ~GlyphPainter();
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // The character text and family for a byte in a face and charset.
    ResolvedGlyph resolve(const QByteArray& faceName, uint8_t charset, uint8_t character);

    // The measuring surface: a font given in points on a 96 dpi screen (1000 pt
    // until changed). Widths and heights measured on it serve only as ratios.
    void setMeasuringStyle(const GlyphStyle& style) { measuringStyle_ = style; }
    const GlyphStyle& measuringStyle() const { return measuringStyle_; }
    void setMeasuringSizePt(int32_t pt) { measuringSizePt_ = pt; }
    int32_t measuringSizePt() const { return measuringSizePt_; }
    // Advance width and cell height, px, of one character on the measuring surface.
    QSize measure(uint8_t character);

    // Width, px, of the one-character text in `font`.
    int32_t textWidth(const GlyphFont& font, uint8_t character);

    // Draws the character with the top-left corner of its cell at (x, y) px, in
    // `colour`. Only the glyph's own pixels (and its underline or strike-out
    // line, at least one pixel thick) are painted. A target QPainter cannot
    // paint on is left alone.
    void draw(QImage& target, const GlyphFont& font, int32_t x, int32_t y, uint8_t character,
              TColor colour);

  private:
    struct FaceMetrics;
    struct GlyphShape;
    // A character as the texts ask for it: what its shape depends on.
    struct ShapeRequest {
        QByteArray faceName;
        uint8_t charset = 0;
        uint8_t character = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const ShapeRequest&) const = default;
        friend size_t qHash(const ShapeRequest& r, size_t seed = 0) {
            return qHashMulti(seed, r.faceName, r.charset, r.character, r.bold, r.italic);
        }
    };
    struct FoundShape {
        std::shared_ptr<const GlyphShape> shape;
        std::shared_ptr<const FaceMetrics> face;
    };

    // The face's metrics; key is faceKey of the other three.
    std::shared_ptr<FaceMetrics> face(const QString& key, const QString& family, bool bold,
                                      bool italic);
    const GlyphShape& shape(const GlyphStyle& style, uint8_t character, const FaceMetrics** face);
    FoundShape findShape(const GlyphStyle& style, uint8_t character);
    double widthUnits(const GlyphFont& font, const GlyphShape& glyph,
                      const FaceMetrics& face) const;

    GlyphStyle measuringStyle_;
    int32_t measuringSizePt_ = 1000;
    CodePageDecoder decoder_;
    QHash<int, QString> decodedBytes_; // charset << 8 | byte -> character
    QHash<QString, std::shared_ptr<FaceMetrics>> faces_;
    QHash<QString, std::shared_ptr<GlyphShape>> shapes_;
    // The shapes by request, so that a character asked for again (a layout
    // measures and draws each one several times) skips the decoding and the
    // key strings; the last one found is checked first.
    QHash<ShapeRequest, FoundShape> found_;
    ShapeRequest lastRequest_;
    FoundShape lastFound_;
};

} // namespace morvi
