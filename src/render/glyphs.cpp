// Measuring and drawing single characters: the only way the ring and centre
// layouts meet the fonts.
#include "platform/cp1251.h"
#include "platform/rounding.h"
#include "render/renderer.h"
#include "render/text_layout.h"

#include <cmath>
#include <numbers>

namespace morvi {

namespace {

constexpr TColor kLowestInt32Colour = static_cast<TColor>(0x80000000u);

GlyphStyle styleOf(const QByteArray& fontName, uint8_t charset, bool bold, bool italic,
                   bool underline, bool strikeOut) {
    GlyphStyle style;
    style.faceName = fontName;
    style.charset = charset;
    style.bold = bold;
    style.italic = italic;
    style.underline = underline;
    style.strikeOut = strikeOut;
    return style;
}

} // namespace

double Renderer::getcharl(const TSealChar& ch, int32_t widthPct) {
    glyphPainter_.setMeasuringStyle(
        styleOf(ch.fontName, ch.charset, ch.bold, ch.italic, ch.underline, ch.strikeOut));
    const QSize extent = glyphPainter_.measure(ch.character);
    const double tw = extent.width();
    const double th = extent.height();
    if (th <= 0) return 0;
    return tw * ch.sizeMm / th * widthPct / 100;
}

void Renderer::putchar(const GlyphRequest& request, QImage& target) {
    const TSealChar& ch = request.ch;
    const QByteArray& fontName = ch.fontName;
    const uint8_t text = ch.character;
    TColor colour = ch.colour;
    int32_t anchorMode = request.anchorMode;
    double angle = request.angle;
    // The shift is measured once per face and rendering; faces compare exactly.
    const QString face = fromCp1251(fontName);
    if (working_.calibratedFontName != face) {
        const QPair<QByteArray, uint8_t> key(fontName, ch.charset);
        const auto known = working_.measuredShifts.constFind(key);
        if (known != working_.measuredShifts.cend()) {
            working_.rotatedTextShift = *known;
        } else {
            getshift(fontName, ch.charset);
            working_.measuredShifts.insert(key, working_.rotatedTextShift);
        }
        working_.calibratedFontName = face;
    }
    if (colour == 0 || colour == kLowestInt32Colour) colour = design_.inkColour;
    if (request.lowerText) {
        angle += std::numbers::pi;
        if (anchorMode == 0)
            anchorMode = 1;
        else if (anchorMode == 1)
            anchorMode = 0;
    }
    glyphPainter_.setMeasuringStyle(
        styleOf(fontName, ch.charset, ch.bold, ch.italic, ch.underline, ch.strikeOut));

    const QSize extent = glyphPainter_.measure(text);
    const GlyphCell cell = glyphCell(request.span, design_.sealSizeMm, ch.sizeMm, extent.width(),
                                     extent.height(), request.widthPct, request.heightPct);
    const QPoint offset = anchorOffset(anchorMode, angle, cell.a, cell.b);
    if (request.inverse) colour = kWhite;

    // Moves the glyph by A x rotatedTextShift pixels toward its own top (A as a
    // double: a damaged size may make it INT32_MIN).
    const double a = cell.a;
    const int64_t outX = int64_t{request.x} + offset.x() +
                         roundHalfEvenClamped(-a * working_.rotatedTextShift * std::sin(angle));
    const int64_t outY = int64_t{request.y} + offset.y() -
                         roundHalfEvenClamped(a * working_.rotatedTextShift * std::cos(angle));
    const int32_t escapement = escapementOf(angle);
    putglyph(target, saturateInt32(outX), saturateInt32(outY), text, escapement, true, colour,
             cell.hpx, cell.a, cell.b);
}

void Renderer::putglyph(QImage& target, int32_t x, int32_t y, uint8_t text, int32_t escapement,
                        bool nudge, TColor colour, int32_t measuringHeight, int32_t height,
                        int32_t width) {
    GlyphFont font;
    font.style = glyphPainter_.measuringStyle();
    // No glyph of the seal stands at exactly 0, 90, 180 or 270 degrees, so the
    // shift measured between -0.1 and 0 degrees applies to all of them alike.
    if (nudge) escapement = nudgedEscapement(escapement);
    font.escapement = escapement;

    // Calibrate the requested average width so that the text comes out `width` px wide.
    font.heightPx = measuringHeight;
    font.avgWidthPx = 0;
    const int32_t w1 = glyphPainter_.textWidth(font, text);
    font.avgWidthPx = w1;
    int32_t w2 = glyphPainter_.textWidth(font, text);
    if (w2 == 0) w2 = 1;

    // A cell of no height or width has no pixels: draw nothing rather than fall
    // back to some default size.
    if (height <= 0 || width <= 0) return;
    font.heightPx = height;
    font.avgWidthPx = saturateInt32(int64_t{width} * w1 / w2);
    if (font.avgWidthPx <= 0) return;
    glyphPainter_.draw(target, font, x, y, text, colour);
}

void Renderer::getshift(const QByteArray& fontName, uint8_t charset) {
    const int32_t oldSize = glyphPainter_.measuringSizePt();
    GlyphStyle style;
    style.faceName = fontName;
    style.charset = charset;
    glyphPainter_.setMeasuringStyle(style);
    glyphPainter_.setMeasuringSizePt(30);
    const int32_t h = glyphPainter_.measure('0').height();
    glyphPainter_.setMeasuringSizePt(oldSize);
    if (h <= 0) {
        working_.rotatedTextShift = 0;
        return;
    }

    QImage scratch(h, h, QImage::Format_RGB32);
    const auto firstBlackRow = [&](int32_t escapement) {
        scratch.fill(Qt::white);
        putglyph(scratch, 0, 0, '0', escapement, false, 0, h, h, h);
        const int column = h / 2;
        for (int row = 0; row < h; ++row)
            if ((scratch.pixel(column, row) & 0xFFFFFFu) == 0) return row;
        return h;
    };
    const int32_t r1 = firstBlackRow(-1);
    const int32_t r2 = firstBlackRow(0);
    working_.rotatedTextShift = std::abs(r1 - r2) / static_cast<double>(h);
}

} // namespace morvi
