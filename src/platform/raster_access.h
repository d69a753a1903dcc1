#pragma once
// Internal to the raster files (raster.cpp, raster_access.cpp, raster_stretch.cpp,
// raster_shapes.cpp); callers use platform/raster.h. The pixel-access layer they
// share: reading and writing "stored values" of each supported format,
// converting values between formats, and combining them by a copy's raster
// operation.
//
// Everything here that runs once a pixel is forced inline (gnu::always_inline):
// the build compiles the library in unity batches, and in a large batch the
// compiler stops inlining these members and calls them for every pixel, which
// made a flood fill half as slow again. What is too slow or too rare to inline
// (formats read through QImage, palette searches) is kept out of line in
// raster_access.cpp, so the inlined code stays small.
#include "platform/raster.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace morvi::raster::detail {

enum class Kind { Rgb32, Rgb16, Mono, MonoLsb, Indexed8, Other };

[[gnu::always_inline]] inline Kind kindOf(QImage::Format f) {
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

// Out of line (raster_access.cpp): the rare and slow cases.
// A pixel of a format without direct access, as 0xRRGGBB, and writing one.
uint32_t readThroughQImage(const QImage& image, int32_t x, int32_t y);
void writeThroughQImage(QImage& image, int32_t x, int32_t y, uint32_t rgb);
// The palette index of an 8-bit bitmap nearest to colour c (the first of equals).
uint32_t nearestPaletteIndex(const QImage& image, TColor c);
// A mask's light palette index and its light and dark colours.
struct MaskPalette {
    uint32_t lightIndex = 1;
    TColor lightColour = kWhite, darkColour = 0;
};
MaskPalette maskPalette(const QImage& mask);

[[gnu::always_inline]] inline int colourDistance(QRgb a, TColor b) {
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
    [[gnu::always_inline]] explicit Access(const QImage& img) : cimage(&img) {
        init(img);
        cbits = img.constBits();
    }
    [[gnu::always_inline]] explicit Access(QImage& img, bool /*writable*/)
        : image(&img), cimage(&img) {
        init(img);
        bits = img.bits(); // detaches a shared image before it is written
        cbits = bits;
    }

    [[gnu::always_inline]] void init(const QImage& img) {
        kind = kindOf(img.format());
        bpl = img.bytesPerLine();
        width = img.width();
        height = img.height();
        if (isMask()) {
            const MaskPalette palette = maskPalette(img);
            lightIndex = palette.lightIndex;
            lightColour = palette.lightColour;
            darkColour = palette.darkColour;
        }
    }

    [[gnu::always_inline]] bool inside(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }

    // Pixel (x, y), which must lie inside, of an access whose kind is K: loops
    // that run under withKind (below) read without a switch over formats.
    template <Kind K> [[gnu::always_inline]] uint32_t readAs(int32_t x, int32_t y) const {
        const uchar* row = cbits + y * bpl;
        if constexpr (K == Kind::Rgb32)
            return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
        else if constexpr (K == Kind::Rgb16)
            return reinterpret_cast<const uint16_t*>(row)[x];
        else if constexpr (K == Kind::Mono)
            return ((row[x >> 3] >> (7 - (x & 7))) & 1u) == lightIndex ? 1u : 0u;
        else if constexpr (K == Kind::MonoLsb)
            return ((row[x >> 3] >> (x & 7)) & 1u) == lightIndex ? 1u : 0u;
        else if constexpr (K == Kind::Indexed8)
            return row[x];
        else
            return readThroughQImage(*cimage, x, y);
    }

    template <Kind K> [[gnu::always_inline]] void writeAs(int32_t x, int32_t y, uint32_t v) {
        uchar* row = bits + y * bpl;
        if constexpr (K == Kind::Rgb32) {
            reinterpret_cast<uint32_t*>(row)[x] = 0xFF000000u | v;
        } else if constexpr (K == Kind::Rgb16) {
            reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
        } else if constexpr (K == Kind::Mono || K == Kind::MonoLsb) {
            const uchar mask =
                static_cast<uchar>(K == Kind::Mono ? 0x80u >> (x & 7) : 1u << (x & 7));
            if ((v ? lightIndex : 1u - lightIndex) != 0)
                row[x >> 3] |= mask;
            else
                row[x >> 3] &= static_cast<uchar>(~mask);
        } else if constexpr (K == Kind::Indexed8) {
            row[x] = static_cast<uchar>(v);
        } else {
            writeThroughQImage(*image, x, y, v);
        }
    }

    // Writes pixels x0..x1 (inclusive, already clipped) of row y.
    template <Kind K>
    [[gnu::always_inline]] void fillSpanAs(int32_t y, int32_t x0, int32_t x1, uint32_t v) {
        uchar* row = bits + y * bpl;
        if constexpr (K == Kind::Rgb32) {
            auto* p = reinterpret_cast<uint32_t*>(row);
            std::fill(p + x0, p + x1 + 1, 0xFF000000u | v);
        } else if constexpr (K == Kind::Rgb16) {
            auto* p = reinterpret_cast<uint16_t*>(row);
            std::fill(p + x0, p + x1 + 1, static_cast<uint16_t>(v));
        } else if constexpr (K == Kind::Indexed8) {
            std::fill(row + x0, row + x1 + 1, static_cast<uchar>(v));
        } else {
            for (int32_t x = x0; x <= x1; ++x) writeAs<K>(x, y, v);
        }
    }

    // The same for an access of any kind.
    [[gnu::always_inline]] uint32_t read(int32_t x, int32_t y) const {
        switch (kind) {
        case Kind::Rgb32:
            return readAs<Kind::Rgb32>(x, y);
        case Kind::Rgb16:
            return readAs<Kind::Rgb16>(x, y);
        case Kind::Mono:
            return readAs<Kind::Mono>(x, y);
        case Kind::MonoLsb:
            return readAs<Kind::MonoLsb>(x, y);
        case Kind::Indexed8:
            return readAs<Kind::Indexed8>(x, y);
        case Kind::Other:
            break;
        }
        return readAs<Kind::Other>(x, y);
    }

    [[gnu::always_inline]] void write(int32_t x, int32_t y, uint32_t v) {
        switch (kind) {
        case Kind::Rgb32:
            return writeAs<Kind::Rgb32>(x, y, v);
        case Kind::Rgb16:
            return writeAs<Kind::Rgb16>(x, y, v);
        case Kind::Mono:
            return writeAs<Kind::Mono>(x, y, v);
        case Kind::MonoLsb:
            return writeAs<Kind::MonoLsb>(x, y, v);
        case Kind::Indexed8:
            return writeAs<Kind::Indexed8>(x, y, v);
        case Kind::Other:
            break;
        }
        writeAs<Kind::Other>(x, y, v);
    }

    [[gnu::always_inline]] void fillSpan(int32_t y, int32_t x0, int32_t x1, uint32_t v) {
        switch (kind) {
        case Kind::Rgb32:
            return fillSpanAs<Kind::Rgb32>(y, x0, x1, v);
        case Kind::Rgb16:
            return fillSpanAs<Kind::Rgb16>(y, x0, x1, v);
        case Kind::Mono:
            return fillSpanAs<Kind::Mono>(y, x0, x1, v);
        case Kind::MonoLsb:
            return fillSpanAs<Kind::MonoLsb>(y, x0, x1, v);
        case Kind::Indexed8:
            return fillSpanAs<Kind::Indexed8>(y, x0, x1, v);
        case Kind::Other:
            break;
        }
        fillSpanAs<Kind::Other>(y, x0, x1, v);
    }

    // The stored value that represents colour c (nearest for masks and palettes).
    [[gnu::always_inline]] uint32_t valueOf(TColor c) const {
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
        case Kind::Indexed8:
            return nearestPaletteIndex(*cimage, c);
        }
        return 0;
    }

    // The colour of stored value v.
    [[gnu::always_inline]] TColor colourOf(uint32_t v) const {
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

    [[gnu::always_inline]] bool isMask() const {
        return kind == Kind::Mono || kind == Kind::MonoLsb;
    }
};

// Calls body(KindConstant<K>{}) with K the given kind, so that the loops in the
// body use readAs<K> and the like: the format is chosen once, not per pixel.
template <Kind K> using KindConstant = std::integral_constant<Kind, K>;
template <typename Body> decltype(auto) withKind(Kind kind, Body&& body) {
    switch (kind) {
    case Kind::Rgb32:
        return body(KindConstant<Kind::Rgb32>{});
    case Kind::Rgb16:
        return body(KindConstant<Kind::Rgb16>{});
    case Kind::Mono:
        return body(KindConstant<Kind::Mono>{});
    case Kind::MonoLsb:
        return body(KindConstant<Kind::MonoLsb>{});
    case Kind::Indexed8:
        return body(KindConstant<Kind::Indexed8>{});
    case Kind::Other:
        break;
    }
    return body(KindConstant<Kind::Other>{});
}

// Converts a stored value of `from` into the stored value of `to`.
[[gnu::always_inline]] inline uint32_t convertValue(const Access& from, const Access& to,
                                                    uint32_t v) {
    if (to.isMask()) {
        if (from.isMask()) return v;
        return from.colourOf(v) == kWhite ? 1u : 0u;
    }
    if (from.kind == to.kind && from.kind != Kind::Indexed8) return v;
    return to.valueOf(from.colourOf(v));
}

[[gnu::always_inline]] inline uint32_t applyRop(Rop rop, uint32_t dst, uint32_t src,
                                                uint32_t brush) {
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
