#include "platform/glyph_painter.h"

#include "platform/cp1251.h"
#include "platform/rounding.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace morvi {

namespace {

// Em size, px, at which faces are measured and outlined. Large enough that the
// design metrics come through unrounded.
constexpr int kRefEmPx = 1000;

// Texts from a damaged file may name a new face for every character: the caches
// start afresh beyond these sizes instead of growing without bound.
constexpr qsizetype kMaxCachedFaces = 256;
constexpr qsizetype kMaxCachedShapes = 8192;

// A cell beyond this many pixels a side is not drawn: nothing of it could show
// sensibly, and the rasteriser's fixed-point coordinates would overflow.
constexpr double kMaxCellPx = 4194304.0;

struct StarSubstitute {
    const char* face;
    uint8_t character;
    char32_t unicode;
    const char* family;
};

// Stars whose face is a symbol font. The code is what the published mapping of
// that font to Unicode gives (Adobe's Symbol encoding; the Wingdings and Webdings
// tables added to Unicode 7.0); the family is an installed face that has it,
// DejaVu Sans where it can, Symbola for the few that only Symbola draws. The
// stars in "Arial" and "Times New Roman" are ordinary characters and need no entry.
constexpr std::array<StarSubstitute, 14> kStarSubstitutes{{
    {"Symbol", 0x2A, 0x2217, "DejaVu Sans"},    // asteriskmath: asterisk operator
    {"Wingdings", 0xAB, 0x2605, "DejaVu Sans"}, // black star
    {"Webdings", 0x6E, 0x26AB, "DejaVu Sans"},  // medium black circle
    {"Wingdings", 0x4E, 0x2620, "DejaVu Sans"}, // skull and crossbones
    {"Wingdings", 0x59, 0x2721, "DejaVu Sans"}, // star of David
    {"Wingdings", 0xA9, 0x1F7C2, "Symbola"},    // three pointed black star
    {"Wingdings", 0xAA, 0x2726, "DejaVu Sans"}, // black four pointed star
    {"Wingdings", 0xAC, 0x2736, "DejaVu Sans"}, // six pointed black star
    {"Wingdings", 0xAD, 0x2734, "DejaVu Sans"}, // eight pointed black star
    {"Wingdings", 0xAE, 0x2739, "DejaVu Sans"}, // twelve pointed black star
    {"Wingdings", 0xB2, 0x27E1, "Symbola"},     // white concave-sided diamond
    {"Wingdings", 0xB5, 0x272A, "DejaVu Sans"}, // circled white star
    {"Wingdings", 0xB6, 0x2730, "DejaVu Sans"}, // shadowed white star
    {"Webdings", 0x3D, 0x23FA, "Symbola"},      // black circle for record
}};

int32_t emPxOfPoints(int32_t pt) {
    // A 96 dpi screen: 4 px to 3 pt.
    return roundHalfEvenClamped(static_cast<double>(pt) * 96.0 / 72.0);
}

QString faceKey(const QString& family, bool bold, bool italic) {
    return family + QLatin1Char('\n') + QLatin1Char(bold ? 'b' : '-') +
           QLatin1Char(italic ? 'i' : '-');
}

} // namespace

const ResolvedGlyph* starGlyphSubstitute(const QByteArray& faceName, uint8_t character) {
    static const std::array<ResolvedGlyph, kStarSubstitutes.size()> resolved = [] {
        std::array<ResolvedGlyph, kStarSubstitutes.size()> out;
        for (size_t i = 0; i < kStarSubstitutes.size(); ++i) {
            const char32_t code = kStarSubstitutes[i].unicode;
            out[i] = {QString::fromUcs4(&code, 1), QString::fromLatin1(kStarSubstitutes[i].family)};
        }
        return out;
    }();
    for (size_t i = 0; i < kStarSubstitutes.size(); ++i) {
        const StarSubstitute& s = kStarSubstitutes[i];
        if (s.character == character && faceName.compare(s.face, Qt::CaseInsensitive) == 0)
            return &resolved[i];
    }
    return nullptr;
}

struct GlyphPainter::FaceMetrics {
    QFont font; // at kRefEmPx
    double ascent = 0;
    double cell = 0;         // ascent + descent
    double underlinePos = 0; // below the baseline
    double strikeOutPos = 0; // above the baseline
    double lineWidth = 0;
};

struct GlyphPainter::GlyphShape {
    double advance = 0;
    QPainterPath path; // at kRefEmPx, the cell's top-left corner at the origin
};

GlyphPainter::GlyphPainter() = default;
GlyphPainter::~GlyphPainter() = default;

ResolvedGlyph GlyphPainter::resolve(const QByteArray& faceName, uint8_t charset,
                                    uint8_t character) {
    if (const ResolvedGlyph* star = starGlyphSubstitute(faceName, character)) return *star;
    const int key = (charset << 8) | character;
    auto it = decodedBytes_.find(key);
    if (it == decodedBytes_.end()) {
        QString text;
        if (character < 0x20 || character == 0x7F) {
            // Control bytes have no glyph; they take the room of a blank.
            text = QStringLiteral(" ");
        } else {
            const char byte = static_cast<char>(character);
            decoder_.decode(codePageOfCharset(charset, 1251), QByteArrayView(&byte, 1), &text);
            if (text.isEmpty()) text = QString(QChar(0xFFFD));
        }
        it = decodedBytes_.insert(key, text);
    }
    return {*it, fromCp1251(faceName)};
}

std::shared_ptr<GlyphPainter::FaceMetrics>
GlyphPainter::face(const QString& key, const QString& family, bool bold, bool italic) {
    auto it = faces_.find(key);
    if (it != faces_.end()) return *it;

    if (faces_.size() >= kMaxCachedFaces) faces_.clear();
    auto m = std::make_shared<FaceMetrics>();
    m->font.setFamily(family);
    m->font.setPixelSize(kRefEmPx);
    m->font.setBold(bold);
    m->font.setItalic(italic);
    m->font.setKerning(false);
    m->font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(m->font);
    m->ascent = metrics.ascent();
    m->cell = metrics.ascent() + metrics.descent();
    m->underlinePos = metrics.underlinePos();
    m->strikeOutPos = metrics.strikeOutPos();
    m->lineWidth = metrics.lineWidth();
    faces_.insert(key, m);
    return m;
}

const GlyphPainter::GlyphShape& GlyphPainter::shape(const GlyphStyle& style, uint8_t character,
                                                    const FaceMetrics** faceOut) {
    if (lastFound_.shape == nullptr || lastRequest_.character != character ||
        lastRequest_.charset != style.charset || lastRequest_.bold != style.bold ||
        lastRequest_.italic != style.italic || lastRequest_.faceName != style.faceName) {
        ShapeRequest request{style.faceName, style.charset, character, style.bold, style.italic};
        auto it = found_.constFind(request);
        if (it == found_.cend()) {
            if (found_.size() >= kMaxCachedShapes) found_.clear();
            it = found_.insert(request, findShape(style, character));
        }
        lastRequest_ = std::move(request);
        lastFound_ = *it;
    }
    *faceOut = lastFound_.face.get();
    return *lastFound_.shape;
}

GlyphPainter::FoundShape GlyphPainter::findShape(const GlyphStyle& style, uint8_t character) {
    const ResolvedGlyph glyph = resolve(style.faceName, style.charset, character);
    const QString faceName = faceKey(glyph.family, style.bold, style.italic);
    std::shared_ptr<FaceMetrics> fm = face(faceName, glyph.family, style.bold, style.italic);
    const QString key = faceName + glyph.text;
    auto it = shapes_.find(key);
    if (it != shapes_.end()) return {*it, fm};

    if (shapes_.size() >= kMaxCachedShapes) shapes_.clear();
    auto g = std::make_shared<GlyphShape>();
    // A character that no installed face has comes out as the face's missing-glyph
    // box, with that box's advance, so it keeps a cell of its own.
    g->advance = QFontMetricsF(fm->font).horizontalAdvance(glyph.text);
    g->path.addText(0, fm->ascent, fm->font, glyph.text);
    g->path.setFillRule(Qt::WindingFill);
    shapes_.insert(key, g);
    return {g, fm};
}

double GlyphPainter::widthUnits(const GlyphFont& font, const GlyphShape& glyph,
                                const FaceMetrics& fm) const {
    if (font.heightPx <= 0 || !(fm.cell > 0)) return 0;
    // The average advance of a one-character text is that character's advance.
    if (font.avgWidthPx > 0) return glyph.advance > 0 ? font.avgWidthPx : 0;
    return glyph.advance * font.heightPx / fm.cell;
}

QSize GlyphPainter::measure(uint8_t character) {
    const FaceMetrics* fm = nullptr;
    const GlyphShape& g = shape(measuringStyle_, character, &fm);
    const double em = emPxOfPoints(measuringSizePt_);
    return {roundHalfEvenClamped(em * g.advance / kRefEmPx),
            roundHalfEvenClamped(em * fm->cell / kRefEmPx)};
}

int32_t GlyphPainter::textWidth(const GlyphFont& font, uint8_t character) {
    const FaceMetrics* fm = nullptr;
    const GlyphShape& g = shape(font.style, character, &fm);
    return roundHalfEvenClamped(widthUnits(font, g, *fm));
}

void GlyphPainter::draw(QImage& target, const GlyphFont& font, int32_t x, int32_t y,
                        uint8_t character, TColor colour) {
    if (font.heightPx <= 0) return;
    const FaceMetrics* fm = nullptr;
    const GlyphShape& g = shape(font.style, character, &fm);
    const int32_t cellWidth = roundHalfEvenClamped(widthUnits(font, g, *fm));
    if (cellWidth <= 0 || !(g.advance > 0) || !(fm->cell > 0)) return;
    if (font.heightPx > kMaxCellPx || cellWidth > kMaxCellPx) return;

    const double sx = cellWidth / g.advance;
    const double sy = font.heightPx / fm->cell;
    QPainterPath decorations;
    decorations.setFillRule(Qt::WindingFill);
    // A line thinner than a pixel would vanish without antialiasing.
    const double lineUnits = std::max(fm->lineWidth, 1.0 / sy);
    if (font.style.underline)
        decorations.addRect(
            QRectF(0, fm->ascent + fm->underlinePos - lineUnits / 2, g.advance, lineUnits));
    if (font.style.strikeOut)
        decorations.addRect(
            QRectF(0, fm->ascent - fm->strikeOutPos - lineUnits / 2, g.advance, lineUnits));

    QPainter p(&target);
    if (!p.isActive()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(toQRgb(colour)));
    QTransform t;
    t.translate(x, y);
    t.rotate(-font.escapement / 10.0); // Qt turns clockwise on the screen
    t.scale(sx, sy);
    p.setTransform(t);
    p.drawPath(g.path);
    if (!decorations.isEmpty()) p.drawPath(decorations);
}

} // namespace morvi
