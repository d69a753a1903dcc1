#pragma once
// Raster operations on QImage bitmaps, with the semantics of the Windows GDI
// calls the seal renderer and the finishing stage were designed around:
// WHITENESS, StretchBlt with SRCCOPY / SRCAND / SRCPAINT / MERGECOPY in the
// BLACKONWHITE stretch mode, Polygon and Ellipse with a pen and a brush of one
// colour, LineTo with a one-pixel pen, GetPixel / SetPixel and
// ExtFloodFill(FLOODFILLSURFACE). No widgets, no painter, no antialiasing.
//
// Coordinates are pixels, x to the right and y downwards, pixel (x, y) being
// the point (x, y). Rectangles are half-open as in GDI: (left, top, right,
// bottom) covers columns left..right - 1 and rows top..bottom - 1. Every
// operation clips to the bitmap: pixels outside it are neither read nor
// written, and coordinates anywhere in the int32 range are safe (work is
// bounded by the bitmap's size, not by the coordinates). A null image is left
// alone.
//
// Formats and what a "pixel value" is. Raster operations combine stored pixel
// values bit by bit, as GDI does on a bitmap of that format:
// - Format_RGB32, Format_ARGB32, Format_ARGB32_Premultiplied: the 24 colour
//   bits 0xRRGGBB; the alpha byte is not combined and every written pixel is
//   opaque (alpha 0xFF).
// - Format_RGB16 (5-6-5, the final seal bitmap): the 16 stored bits. A colour
//   is stored by dropping its low bits (r >> 3, g >> 2, b >> 3) and read back
//   by bit replication, so pure white and pure black survive exactly and other
//   colours come back at 5-6-5 precision.
// - Format_Mono, Format_MonoLSB (one-bit masks): GDI's monochrome convention,
//   1 = the light palette entry, 0 = the dark one, whatever order the colour
//   table has (our masks have entry 0 white, entry 1 black). So SRCAND of two
//   masks keeps the ink of both, SRCPAINT keeps only common ink. A colour
//   written by setPixel, a fill or a brush becomes the nearer of the two palette
//   colours; a colour pixel copied into a mask becomes light only when it is
//   pure white (GDI's rule for colour-to-monochrome copies). A bitmap without a
//   colour table counts as (black, white).
// - Format_Indexed8: the stored palette index, as GDI combines indices of an
//   8-bit bitmap; colours map to the nearest palette entry.
// - Any other format: the 24-bit colour read and written through QImage's own
//   conversion (slow; nothing in the program uses such targets).
// Copies between different formats convert each source pixel to the
// destination's format first and combine there.
#include "platform/colour.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <optional>
#include <span>

namespace morvi::raster {

// The final seal bitmap's format: 16 bits per pixel, masks 0xF800, 0x07E0, 0x001F.
constexpr QImage::Format kFinalBitmapFormat = QImage::Format_RGB16;

// A half-open pixel rectangle: columns left..right - 1, rows top..bottom - 1.
// right < left (or bottom < top) mirrors a copy, as negative extents do in GDI.
struct RectPx {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RectPx&) const = default;
};

// Raster operations of a rectangle copy.
enum class Rop {
    SrcCopy,   // destination := source
    SrcAnd,    // destination := destination AND source
    SrcPaint,  // destination := destination OR source
    MergeCopy, // destination := source AND brush (a white brush copies unchanged)
};

// WHITENESS: every pixel of the image becomes white.
void fillWhite(QImage& image);

// StretchBlt: copies srcRect of src onto dstRect of dst with the operation rop,
// stretching or shrinking when the two sizes differ. Enlarging repeats source
// pixels; shrinking merges several source pixels into one by bitwise AND
// (BLACKONWHITE), so thin dark lines on white survive a reduction. A
// destination pixel whose source pixels all lie outside src is left unchanged.
// A rectangle of zero width or height copies nothing. `brush` is used by
// MergeCopy only. src may be dst itself.
void stretchBlt(QImage& dst, const RectPx& dstRect, const QImage& src, const RectPx& srcRect,
                Rop rop, TColor brush = kWhite);

// Stamps a mask in one colour onto the field `clip` of dst (which must lie
// inside dst; otherwise nothing happens). The pixels are exactly those of these
// steps on a 32-bit scratch bitmap of the field's size: fill it white;
// stretchBlt the whole mask onto maskRect (relative to the field's top-left
// corner) with SrcAnd; fill it with `colour` ORed over it (SrcPaint); stretchBlt
// it onto the field of dst with SrcAnd. Without the scratch bitmap: one row of
// it at a time, converted once for every run of rows that read the same mask
// rows. A null mask leaves the field white.
void stampMask(QImage& dst, const RectPx& clip, const QImage& mask, const RectPx& maskRect,
               TColor colour);

// Sets `colour`, as fillPolygon sets it, on every pixel whose bit is set:
// pixel (x, y) is bit x % 64 of word y * wordsPerRow + x / 64. Bits beyond the
// image are ignored.
void paintBits(QImage& image, std::span<const uint64_t> bits, qsizetype wordsPerRow, TColor colour);

// Sets the bit (laid out as for paintBits) of every pixel that paintBits in
// `colour` would leave as it is, for the 32- and 16-bit formats; returns
// whether it set any. Other formats set none.
bool markPixelsAlready(const QImage& image, TColor colour, std::span<uint64_t> bits,
                       qsizetype wordsPerRow);

// Polygon with a one-pixel pen and a solid brush of the same colour: the
// interior (alternate fill: pixels whose centres lie inside) plus the outline,
// every edge drawn as by drawLine, the last edge closing the figure. Fewer than
// two points draw nothing; a polygon of no area is just its outline.
void fillPolygon(QImage& image, std::span<const QPoint> points, TColor colour);

// Ellipse with a one-pixel pen and a solid brush of the same colour, in the
// bounding box (left, top) - (right, bottom), right and bottom excluded: a
// pixel is drawn when its centre lies in the ellipse inscribed in the box grown
// by half a pixel on each side, so the figure touches all four sides of the
// box. A box given the wrong way round is put right; a box of zero width or
// height draws nothing.
void fillEllipse(QImage& image, const RectPx& box, TColor colour);

// LineTo with a one-pixel pen: the pixels from `from` towards `to`, one per
// step along the longer axis, leaving out `to` itself. A line from a point to
// itself draws nothing.
void drawLine(QImage& image, QPoint from, QPoint to, TColor colour);

// SetPixel: writes the colour, converted to the image's format; outside the
// image nothing happens.
void setPixel(QImage& image, int32_t x, int32_t y, TColor colour);

// GetPixel: the colour of the pixel as the format stores it (see above), or no
// value outside the image.
std::optional<TColor> pixel(const QImage& image, int32_t x, int32_t y);

// ExtFloodFill with FLOODFILLSURFACE: fills with `fill` the area of pixels that
// have the colour `surface` (compared as stored values) and are 4-connected to
// (x, y); diagonal neighbours do not connect. Returns false, changing nothing,
// when (x, y) is outside the image or does not have that colour. Iterative;
// memory grows with the area's outline, not with recursion depth.
bool floodFillSurface(QImage& image, int32_t x, int32_t y, TColor surface, TColor fill);

// A one-bit image of the given size, all white, with the palette (entry 0
// white, entry 1 black) that every mask of the program has.
QImage makeMonoImage(int width, int height);

// One-colour masks: every picture loaded for the frame pattern, a ring's
// underline pattern or a centre-picture slot (and the default coat of arms) is
// reduced to one colour on white before the renderer uses it.
// Marks black in rows top..top + source.height() - 1 of `mask` (Format_Mono
// with makeMonoImage's palette, as wide as `source`) every pixel where the
// source has a red, green or blue channel at or below `threshold` (alpha is
// ignored); the other pixels are left as they are. With 128, pure red, pure
// blue and yellow are ink and light grey (200, 200, 200) is not; with 255 every
// pixel is ink. A null source marks nothing.
void uncolor(QImage& mask, int top, const QImage& source, uint8_t threshold);

} // namespace morvi::raster
