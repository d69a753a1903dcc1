#pragma once
// Internal to the raster files (raster.cpp, raster_stretch.cpp, raster_shapes.cpp);
// callers use platform/raster.h. The pixel-access layer they share: reading and
// writing "stored values" of each supported format, converting values between
// formats, and combining them by a copy's raster operation.
#include "platform/raster.h"

#include <algorithm>
#include <cstdint>

namespace morvi::raster::detail {

enum class Kind { Rgb32, Rgb16, Mono, MonoLsb, Indexed8, Other };

inline Kind kindOf(QImage::Format f) {
    switch (f) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return Kind::Rgb32;
    case QImage::Format_RGB16:
        return Kind::Rgb16;
    case QImage::Format_Mono:
        return Kind::Mono;
    case QImage::Format_MonoLSB:
        return Kind::MonoLsb;
    case QImage::Format_Indexed8:
        return Kind::Indexed8;
    default:
        return Kind::Other;
    }
}

inline int channelSum(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

inline int colourDistance(QRgb a, TColor b) {
    const int dr = qRed(a) - tcolorRed(b);
    const int dg = qGreen(a) - tcolorGreen(b);
    const int db = qBlue(a) - tcolorBlue(b);
    return dr * dr + dg * dg + db * db;
}

// Pixel access in "stored values" (see the header): 0xRRGGBB for 32-bit and
// other direct formats, the 16 bits of 5-6-5, the light bit of a mask, the
// index of an 8-bit bitmap. `image` is only written through when the Access
// was made from a non-const image.
struct Access {
    Kind kind = Kind::Other;
    QImage* image = nullptr; // writable, or null for a read-only access
    const QImage* cimage = nullptr;
    uchar* bits = nullptr;
    const uchar* cbits = nullptr;
    qsizetype bpl = 0;
    int32_t width = 0, height = 0;
    // Masks: which palette index is the light one, and the two colours.
    uint32_t lightIndex = 1;
    TColor lightColour = kWhite, darkColour = 0;

    Access() = default;
    explicit Access(const QImage& img) : cimage(&img) {
        init(img);
        cbits = img.constBits();
    }
    explicit Access(QImage& img, bool /*writable*/) : image(&img), cimage(&img) {
        init(img);
        bits = img.bits(); // detaches a shared image before it is written
        cbits = bits;
    }

    void init(const QImage& img) {
        kind = kindOf(img.format());
        bpl = img.bytesPerLine();
        width = img.width();
        height = img.height();
        if (kind == Kind::Mono || kind == Kind::MonoLsb) {
            if (img.colorCount() >= 2) {
                const QRgb c0 = img.color(0), c1 = img.color(1);
                // Ties go to GDI's own order: 0 black, 1 white.
                lightIndex = channelSum(c0) > channelSum(c1) ? 0u : 1u;
                lightColour = fromQRgb(lightIndex == 0 ? c0 : c1);
                darkColour = fromQRgb(lightIndex == 0 ? c1 : c0);
            }
        }
    }

    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    uint32_t read(int32_t x, int32_t y) const {
        const uchar* row = cbits + y * bpl;
        switch (kind) {
        case Kind::Rgb32:
            return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
        case Kind::Rgb16:
            return reinterpret_cast<const uint16_t*>(row)[x];
        case Kind::Mono:
            return ((row[x >> 3] >> (7 - (x & 7))) & 1u) == lightIndex ? 1u : 0u;
        case Kind::MonoLsb:
            return ((row[x >> 3] >> (x & 7)) & 1u) == lightIndex ? 1u : 0u;
        case Kind::Indexed8:
            return row[x];
        case Kind::Other:
            break;
        }
        return cimage->pixel(x, y) & 0xFFFFFFu;
    }

    void write(int32_t x, int32_t y, uint32_t v) {
        uchar* row = bits + y * bpl;
        switch (kind) {
        case Kind::Rgb32:
            reinterpret_cast<uint32_t*>(row)[x] = 0xFF000000u | v;
            return;
        case Kind::Rgb16:
            reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
            return;
        case Kind::Mono: {
            const uchar mask = static_cast<uchar>(0x80u >> (x & 7));
            if ((v ? lightIndex : 1u - lightIndex) != 0)
                row[x >> 3] |= mask;
            else
                row[x >> 3] &= static_cast<uchar>(~mask);
            return;
        }
        case Kind::MonoLsb: {
            const uchar mask = static_cast<uchar>(1u << (x & 7));
            if ((v ? lightIndex : 1u - lightIndex) != 0)
                row[x >> 3] |= mask;
            else
                row[x >> 3] &= static_cast<uchar>(~mask);
            return;
        }
        case Kind::Indexed8:
            row[x] = static_cast<uchar>(v);
            return;
        case Kind::Other:
            break;
        }
        image->setPixel(x, y, 0xFF000000u | v);
    }

    // Writes pixels x0..x1 (inclusive, already clipped) of row y.
    void fillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t v) {
        uchar* row = bits + y * bpl;
        switch (kind) {
        case Kind::Rgb32: {
            auto* p = reinterpret_cast<uint32_t*>(row);
            std::fill(p + x0, p + x1 + 1, 0xFF000000u | v);
            return;
        }
        case Kind::Rgb16: {
            auto* p = reinterpret_cast<uint16_t*>(row);
            std::fill(p + x0, p + x1 + 1, static_cast<uint16_t>(v));
            return;
        }
        case Kind::Indexed8:
            std::fill(row + x0, row + x1 + 1, static_cast<uchar>(v));
            return;
        default:
            for (int32_t x = x0; x <= x1; ++x) write(x, y, v);
            return;
        }
    }

    // The stored value that represents colour c (nearest for masks and palettes).
    uint32_t valueOf(TColor c) const {
        const uint32_t r = static_cast<uint32_t>(tcolorRed(c));
        const uint32_t g = static_cast<uint32_t>(tcolorGreen(c));
        const uint32_t b = static_cast<uint32_t>(tcolorBlue(c));
        switch (kind) {
        case Kind::Rgb32:
        case Kind::Other:
            return (r << 16) | (g << 8) | b;
        case Kind::Rgb16:
            return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        case Kind::Mono:
        case Kind::MonoLsb: {
            const QRgb light = toQRgb(lightColour), dark = toQRgb(darkColour);
            return colourDistance(light, c) <= colourDistance(dark, c) ? 1u : 0u;
        }
        case Kind::Indexed8: {
            const int n = cimage->colorCount();
            int best = 0, bestDistance = INT32_MAX;
            for (int i = 0; i < n; ++i) {
                const int d = colourDistance(cimage->color(i), c);
                if (d < bestDistance) bestDistance = d, best = i;
            }
            return static_cast<uint32_t>(best);
        }
        }
        return 0;
    }

    // The colour of stored value v.
    TColor colourOf(uint32_t v) const {
        switch (kind) {
        case Kind::Rgb32:
        case Kind::Other:
            return makeTColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        case Kind::Rgb16: {
            const uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
            return makeTColor(static_cast<int>((r << 3) | (r >> 2)),
                              static_cast<int>((g << 2) | (g >> 4)),
                              static_cast<int>((b << 3) | (b >> 2)));
        }
        case Kind::Mono:
        case Kind::MonoLsb:
            return v ? lightColour : darkColour;
        case Kind::Indexed8:
            return static_cast<int>(v) < cimage->colorCount() ? fromQRgb(cimage->color(v)) : 0;
        }
        return 0;
    }

    bool isMask() const { return kind == Kind::Mono || kind == Kind::MonoLsb; }
};

// Converts a stored value of `from` into the stored value of `to`.
inline uint32_t convertValue(const Access& from, const Access& to, uint32_t v) {
    if (to.isMask()) {
        if (from.isMask()) return v;
        return from.colourOf(v) == kWhite ? 1u : 0u;
    }
    if (from.kind == to.kind && from.kind != Kind::Indexed8) return v;
    return to.valueOf(from.colourOf(v));
}

inline uint32_t applyRop(Rop rop, uint32_t dst, uint32_t src, uint32_t brush) {
    switch (rop) {
    case Rop::SrcCopy:
        return src;
    case Rop::SrcAnd:
        return dst & src;
    case Rop::SrcPaint:
        return dst | src;
    case Rop::MergeCopy:
        return src & brush;
    }
    return src;
}

} // namespace morvi::raster::detail
