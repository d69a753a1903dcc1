#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace morvi::raster {

namespace {

enum class Kind { Rgb32, Rgb16, Mono, MonoLsb, Indexed8, Other };

Kind kindOf(QImage::Format f) {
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

int channelSum(QRgb c) {
    return qRed(c) + qGreen(c) + qBlue(c);
}

int colourDistance(QRgb a, TColor b) {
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
uint32_t convertValue(const Access& from, const Access& to, uint32_t v) {
    if (to.isMask()) {
        if (from.isMask()) return v;
        return from.colourOf(v) == kWhite ? 1u : 0u;
    }
    if (from.kind == to.kind && from.kind != Kind::Indexed8) return v;
    return to.valueOf(from.colourOf(v));
}

uint32_t applyRop(Rop rop, uint32_t dst, uint32_t src, uint32_t brush) {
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

// Pixel i of a line, one per step along the longer axis: with the major offset
// i, the minor offset is i * minor / major rounded, halves toward the start (as
// the classic Bresenham decision does: (0,0)-(4,2) gives (0,0) (1,0) (2,1) (3,1)).
void lineValue(Access& a, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t v) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int64_t sMinor = (xMajor ? dy : dx) >= 0 ? 1 : -1;
    const int64_t m0 = xMajor ? x0 : y0; // major coordinate of the start
    const int64_t n0 = xMajor ? y0 : x0;
    const int64_t limit = xMajor ? a.width : a.height;
    const int64_t nLimit = xMajor ? a.height : a.width;
    // Steps i = 0..major - 1 whose major coordinate lies inside the bitmap.
    int64_t lo = 0, hi = major - 1;
    if (sMajor > 0)
        lo = std::max(lo, -m0), hi = std::min(hi, limit - 1 - m0);
    else
        lo = std::max(lo, m0 - (limit - 1)), hi = std::min(hi, m0);
    if (lo > hi) return;
    // The minor offset of step i is (2 i minor + major - 1) div (2 major). The
    // numerator grows by 2 minor a step, at most one divisor, so quotient and
    // remainder are carried from step to step; only the first step divides. i
    // and minor each fit 33 bits: their product needs 128 bits unless both are
    // below 2^30, as they are for any line that starts near the bitmap.
    const int64_t divisor = 2 * major;
    int64_t quotient = 0, remainder = 0;
    constexpr int64_t kProductSafe = int64_t{1} << 30;
    if (lo < kProductSafe && minor < kProductSafe) {
        const int64_t first = 2 * lo * minor + major - 1;
        quotient = first / divisor;
        remainder = first % divisor;
    } else {
        const auto first = static_cast<__int128>(2) * lo * minor + major - 1;
        quotient = static_cast<int64_t>(first / divisor);
        remainder = static_cast<int64_t>(first % divisor);
    }
    for (int64_t i = lo; i <= hi; ++i) {
        if (i > lo) {
            remainder += 2 * minor;
            if (remainder >= divisor) ++quotient, remainder -= divisor;
        }
        const int64_t n = n0 + sMinor * quotient;
        if (n < 0 || n >= nLimit) continue;
        const int64_t m = m0 + sMajor * i;
        if (xMajor)
            a.write(static_cast<int32_t>(m), static_cast<int32_t>(n), v);
        else
            a.write(static_cast<int32_t>(n), static_cast<int32_t>(m), v);
    }
}

// One destination pixel of a stretched copy and the source pixels it takes.
struct Range {
    int32_t dst, lo, hi; // hi exclusive
};

// Source pixels from..to - 1 of row y, as destination values.
void convertRow(const Access& s, const Access& d, int32_t y, int32_t from, int32_t to,
                uint32_t* out) {
    const uchar* row = s.cbits + y * s.bpl;
    const int32_t n = to - from;
    if (s.kind == Kind::Rgb32 && (d.kind == Kind::Rgb32 || d.kind == Kind::Other)) {
        const auto* p = reinterpret_cast<const uint32_t*>(row) + from;
        for (int32_t i = 0; i < n; ++i) out[i] = p[i] & 0xFFFFFFu;
    } else if (s.kind == Kind::Rgb32 && d.kind == Kind::Rgb16) {
        const auto* p = reinterpret_cast<const uint32_t*>(row) + from;
        for (int32_t i = 0; i < n; ++i)
            out[i] = ((p[i] >> 8) & 0xF800u) | ((p[i] >> 5) & 0x07E0u) | ((p[i] >> 3) & 0x001Fu);
    } else if (s.kind == Kind::Rgb16 && d.kind == Kind::Rgb16) {
        const auto* p = reinterpret_cast<const uint16_t*>(row) + from;
        for (int32_t i = 0; i < n; ++i) out[i] = p[i];
    } else if (s.kind == Kind::Rgb16 && d.kind == Kind::Rgb32) {
        const auto* p = reinterpret_cast<const uint16_t*>(row) + from;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t v = p[i], r = v >> 11, g = (v >> 5) & 0x3Fu, b = v & 0x1Fu;
            out[i] = (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                     ((b << 3) | (b >> 2));
        }
    } else if (s.isMask()) {
        const uint32_t values[2] = {convertValue(s, d, 0), convertValue(s, d, 1)};
        for (int32_t i = 0; i < n; ++i) out[i] = values[s.read(from + i, y)];
    } else {
        for (int32_t i = 0; i < n; ++i) out[i] = convertValue(s, d, s.read(from + i, y));
    }
}

// For each visible destination column (row) of a stretched copy: the source
// columns (rows) it takes, clipped to the source; an empty range leaves the
// pixel alone.
std::vector<Range> stretchRanges(int64_t dStart, int64_t dLen, int64_t sStart, int64_t sLen,
                                 bool mirror, int64_t dLimit, int64_t sLimit) {
    std::vector<Range> out;
    const int64_t first = std::max<int64_t>(0, -dStart);
    const int64_t last = std::min<int64_t>(dLen, dLimit - dStart); // exclusive
    if (first < last) out.reserve(static_cast<size_t>(last - first));
    for (int64_t i = first; i < last; ++i) {
        const int64_t j = mirror ? dLen - 1 - i : i;
        int64_t lo = sStart + static_cast<int64_t>(static_cast<__int128>(j) * sLen / dLen);
        int64_t hi = sStart + static_cast<int64_t>(static_cast<__int128>(j + 1) * sLen / dLen);
        if (hi <= lo) hi = lo + 1;
        lo = std::max<int64_t>(lo, 0);
        hi = std::min<int64_t>(hi, sLimit);
        if (lo >= hi) continue;
        out.push_back(
            {static_cast<int32_t>(dStart + i), static_cast<int32_t>(lo), static_cast<int32_t>(hi)});
    }
    return out;
}

// The destination columns and rows a stretched copy of srcRect onto dstRect
// writes, each with the source columns (rows) it takes; mirrored when the two
// extents differ in sign. Empty when either rectangle has no width or height.
struct StretchPlan {
    std::vector<Range> cols, rows;
};
StretchPlan planStretch(const RectPx& dstRect, int32_t dstWidth, int32_t dstHeight,
                        const RectPx& srcRect, int32_t srcWidth, int32_t srcHeight) {
    const int64_t dw = int64_t{dstRect.right} - dstRect.left;
    const int64_t dh = int64_t{dstRect.bottom} - dstRect.top;
    const int64_t sw = int64_t{srcRect.right} - srcRect.left;
    const int64_t sh = int64_t{srcRect.bottom} - srcRect.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return {};
    const bool mirrorX = (dw < 0) != (sw < 0);
    const bool mirrorY = (dh < 0) != (sh < 0);
    const int64_t dLeft = std::min<int64_t>(dstRect.left, dstRect.right), dW = std::llabs(dw);
    const int64_t dTop = std::min<int64_t>(dstRect.top, dstRect.bottom), dH = std::llabs(dh);
    const int64_t sLeft = std::min<int64_t>(srcRect.left, srcRect.right), sW = std::llabs(sw);
    const int64_t sTop = std::min<int64_t>(srcRect.top, srcRect.bottom), sH = std::llabs(sh);
    return {stretchRanges(dLeft, dW, sLeft, sW, mirrorX, dstWidth, srcWidth),
            stretchRanges(dTop, dH, sTop, sH, mirrorY, dstHeight, srcHeight)};
}

// The source rows a stretched copy's destination rows take, each converted
// into destination values and reduced by AND to one value per destination
// column; a run of destination rows that reads the same source rows (always
// the case when enlarging) reuses the last reduction.
class ReducedRows {
  public:
    ReducedRows(const Access& s, const Access& d, const std::vector<Range>& cols)
        : s_(s), d_(d), cols_(cols), reduced_(cols.size()) {
        for (const Range& c : cols) from_ = std::min(from_, c.lo), to_ = std::max(to_, c.hi);
        if (!cols.empty()) converted_.resize(static_cast<size_t>(to_ - from_));
    }
    const uint32_t* row(const Range& row) {
        if (row.lo == lo_ && row.hi == hi_) return reduced_.data();
        std::fill(reduced_.begin(), reduced_.end(), ~0u);
        for (int32_t y = row.lo; y < row.hi; ++y) {
            convertRow(s_, d_, y, from_, to_, converted_.data());
            for (size_t i = 0; i < cols_.size(); ++i) {
                const uint32_t* from = converted_.data() + (cols_[i].lo - from_);
                uint32_t v = from[0];
                for (int32_t k = 1; k < cols_[i].hi - cols_[i].lo; ++k) v &= from[k];
                reduced_[i] &= v;
            }
        }
        lo_ = row.lo, hi_ = row.hi;
        return reduced_.data();
    }

  private:
    const Access& s_;
    const Access& d_;
    const std::vector<Range>& cols_;
    int32_t from_ = INT32_MAX, to_ = INT32_MIN;
    std::vector<uint32_t> converted_;
    std::vector<uint32_t> reduced_;
    int32_t lo_ = -1, hi_ = -1;
};

// Combines the values into destination row y at the columns of `cols`.
void applyRow(Access& d, int32_t y, const Range* cols, const uint32_t* values, size_t n, Rop rop,
              uint32_t brush) {
    uchar* row = d.bits + y * d.bpl;
    if (d.kind == Kind::Rgb32) {
        auto* p = reinterpret_cast<uint32_t*>(row);
        for (size_t i = 0; i < n; ++i) {
            uint32_t& px = p[cols[i].dst];
            px = 0xFF000000u | applyRop(rop, px & 0xFFFFFFu, values[i], brush);
        }
    } else if (d.kind == Kind::Rgb16) {
        auto* p = reinterpret_cast<uint16_t*>(row);
        for (size_t i = 0; i < n; ++i) {
            uint16_t& px = p[cols[i].dst];
            px = static_cast<uint16_t>(applyRop(rop, px, values[i], brush));
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            d.write(cols[i].dst, y, applyRop(rop, d.read(cols[i].dst, y), values[i], brush));
    }
}

} // namespace

void fillWhite(QImage& image) {
    if (image.isNull()) return;
    Access a(image, true);
    const uint32_t v = a.isMask() ? 1u : a.valueOf(kWhite);
    for (int32_t y = 0; y < a.height; ++y) a.fillSpan(y, 0, a.width - 1, v);
}

void stretchBlt(QImage& dst, const RectPx& dstRect, const QImage& src, const RectPx& srcRect,
                Rop rop, TColor brush) {
    if (dst.isNull() || src.isNull()) return;
    const int64_t dw = int64_t{dstRect.right} - dstRect.left;
    const int64_t dh = int64_t{dstRect.bottom} - dstRect.top;
    const int64_t sw = int64_t{srcRect.right} - srcRect.left;
    const int64_t sh = int64_t{srcRect.bottom} - srcRect.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;

    // Copying an image onto itself reads from a snapshot, as GDI's copy does.
    const QImage source = (&src == &dst || src.constBits() == dst.constBits()) ? src.copy() : src;
    const Access s(source);
    Access d(dst, true);
    const uint32_t brushValue = d.valueOf(brush);

    const StretchPlan plan = planStretch(dstRect, d.width, d.height, srcRect, s.width, s.height);
    const std::vector<Range>& cols = plan.cols;
    const std::vector<Range>& rows = plan.rows;
    if (cols.empty() || rows.empty()) return;

    ReducedRows reduced(s, d, cols);
    for (const Range& row : rows)
        applyRow(d, row.dst, cols.data(), reduced.row(row), cols.size(), rop, brushValue);
}

void stampMask(QImage& dst, const RectPx& clip, const QImage& mask, const RectPx& maskRect,
               TColor colour) {
    if (dst.isNull()) return;
    Access d(dst, true);
    const int64_t left = std::max<int64_t>(clip.left, 0), top = std::max<int64_t>(clip.top, 0);
    const int64_t right = std::min<int64_t>(clip.right, d.width);
    const int64_t bottom = std::min<int64_t>(clip.bottom, d.height);
    if (left >= right || top >= bottom || left != clip.left || top != clip.top ||
        right != clip.right || bottom != clip.bottom)
        return; // the field must lie inside dst
    const auto fieldWidth = static_cast<int32_t>(right - left);
    const auto fieldHeight = static_cast<int32_t>(bottom - top);

    // The field is a 32-bit bitmap: its values are 0xRRGGBB.
    Access field;
    field.kind = Kind::Rgb32;
    const uint32_t white = 0xFFFFFFu;
    const uint32_t colourValue = field.valueOf(colour);

    // The mask as stretchBlt would copy it onto the field.
    const Access s = mask.isNull() ? Access() : Access(mask);
    StretchPlan plan;
    if (!mask.isNull())
        plan = planStretch(maskRect, fieldWidth, fieldHeight, {0, 0, s.width, s.height}, s.width,
                           s.height);
    if (plan.cols.empty() || plan.rows.empty()) plan = {};
    ReducedRows reduced(s, field, plan.cols);
    std::vector<int32_t> rowOf(static_cast<size_t>(fieldHeight), -1);
    for (size_t k = 0; k < plan.rows.size(); ++k)
        rowOf[static_cast<size_t>(plan.rows[k].dst)] = static_cast<int32_t>(k);

    // One field row at a time: white ANDed with the mask, ORed with the colour,
    // converted to dst's values once for a run of rows that read the same mask
    // rows, then ANDed into dst.
    std::vector<uint32_t> fieldRow(static_cast<size_t>(fieldWidth));
    std::vector<uint32_t> converted(static_cast<size_t>(fieldWidth));
    Access fieldAccess = field;
    fieldAccess.cbits = reinterpret_cast<const uchar*>(fieldRow.data());
    fieldAccess.width = fieldWidth;
    fieldAccess.height = 1;
    int64_t convertedLo = -2, convertedHi = -2; // mask rows of `converted`; -1 a white row
    // A white row leaves a 16-bit pixel as it is, and an opaque 32-bit one too.
    const bool whiteChangesNothing =
        d.kind == Kind::Rgb16 || (d.kind == Kind::Rgb32 && dst.format() == QImage::Format_RGB32);
    for (int32_t fy = 0; fy < fieldHeight; ++fy) {
        const int32_t k = rowOf[static_cast<size_t>(fy)];
        const int64_t lo = k < 0 ? -1 : plan.rows[static_cast<size_t>(k)].lo;
        const int64_t hi = k < 0 ? -1 : plan.rows[static_cast<size_t>(k)].hi;
        if (k < 0 && whiteChangesNothing) continue;
        if (lo != convertedLo || hi != convertedHi) {
            std::fill(fieldRow.begin(), fieldRow.end(), white);
            if (k >= 0) {
                const uint32_t* values = reduced.row(plan.rows[static_cast<size_t>(k)]);
                for (size_t i = 0; i < plan.cols.size(); ++i) {
                    uint32_t& v = fieldRow[static_cast<size_t>(plan.cols[i].dst)];
                    v &= values[i];
                }
            }
            for (uint32_t& v : fieldRow) v |= colourValue;
            convertRow(fieldAccess, d, 0, 0, fieldWidth, converted.data());
            convertedLo = lo, convertedHi = hi;
        }
        const auto y = static_cast<int32_t>(top + fy);
        uchar* row = d.bits + y * d.bpl;
        if (d.kind == Kind::Rgb32) {
            auto* p = reinterpret_cast<uint32_t*>(row) + left;
            for (int32_t i = 0; i < fieldWidth; ++i)
                p[i] = 0xFF000000u | (p[i] & 0xFFFFFFu & converted[static_cast<size_t>(i)]);
        } else if (d.kind == Kind::Rgb16) {
            auto* p = reinterpret_cast<uint16_t*>(row) + left;
            for (int32_t i = 0; i < fieldWidth; ++i)
                p[i] = static_cast<uint16_t>(p[i] & converted[static_cast<size_t>(i)]);
        } else {
            for (int32_t i = 0; i < fieldWidth; ++i) {
                const auto x = static_cast<int32_t>(left + i);
                d.write(x, y, d.read(x, y) & converted[static_cast<size_t>(i)]);
            }
        }
    }
}

void fillPolygon(QImage& image, std::span<const QPoint> points, TColor colour) {
    if (image.isNull() || points.size() < 2) return;
    Access a(image, true);
    const uint32_t v = a.valueOf(colour);
    const size_t n = points.size();

    int64_t yMin = points[0].y(), yMax = points[0].y();
    for (const QPoint& p : points)
        yMin = std::min<int64_t>(yMin, p.y()), yMax = std::max<int64_t>(yMax, p.y());
    yMin = std::max<int64_t>(yMin, 0);
    yMax = std::min<int64_t>(yMax, a.height - 1);

    // Interior, row by row: an edge crosses row y when y lies in [its lower y,
    // its upper y), so shared vertices count once.
    std::array<double, 16> small{};
    std::vector<double> large;
    double* xs = small.data();
    if (n > small.size()) large.resize(n), xs = large.data();
    for (int64_t y = yMin; y <= yMax; ++y) {
        size_t count = 0;
        for (size_t i = 0; i < n; ++i) {
            const QPoint& p = points[i];
            const QPoint& q = points[(i + 1) % n];
            if (p.y() == q.y()) continue;
            const int64_t ya = std::min(p.y(), q.y()), yb = std::max(p.y(), q.y());
            if (y < ya || y >= yb) continue;
            xs[count++] = p.x() + static_cast<double>(y - p.y()) * (double(q.x()) - p.x()) /
                                      (double(q.y()) - p.y());
        }
        std::sort(xs, xs + count);
        for (size_t k = 0; k + 1 < count; k += 2) {
            const double from = std::max(std::ceil(xs[k]), 0.0);
            const double to = std::min(std::floor(xs[k + 1]), double(a.width - 1));
            if (from <= to)
                a.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(from),
                           static_cast<int32_t>(to), v);
        }
    }
    // The outline: each edge leaves out its end, which is the next edge's start.
    for (size_t i = 0; i < n; ++i) {
        const QPoint& p = points[i];
        const QPoint& q = points[(i + 1) % n];
        lineValue(a, p.x(), p.y(), q.x(), q.y(), v);
    }
    // A polygon whose points all coincide has no edge of any length; GDI still
    // sets its one pixel.
    if (std::all_of(points.begin(), points.end(),
                    [&](const QPoint& p) { return p == points[0]; }) &&
        a.inside(points[0].x(), points[0].y()))
        a.write(points[0].x(), points[0].y(), v);
}

void fillEllipse(QImage& image, const RectPx& box, TColor colour) {
    if (image.isNull()) return;
    int64_t l = box.left, r = box.right, t = box.top, b = box.bottom;
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    if (r == l || b == t) return;
    Access a(image, true);
    const uint32_t v = a.valueOf(colour);
    const double cx = (double(l) + double(r) - 1) / 2, cy = (double(t) + double(b) - 1) / 2;
    const double ax = (double(r) - double(l)) / 2, ay = (double(b) - double(t)) / 2;
    const int64_t yFrom = std::max<int64_t>(t, 0), yTo = std::min<int64_t>(b - 1, a.height - 1);
    const int64_t xMin = std::max<int64_t>(l, 0), xMax = std::min<int64_t>(r - 1, a.width - 1);
    for (int64_t y = yFrom; y <= yTo; ++y) {
        const double u = (double(y) - cy) / ay;
        const double half = ax * std::sqrt(std::max(0.0, 1 - u * u));
        const int64_t from = std::max<int64_t>(static_cast<int64_t>(std::ceil(cx - half)), xMin);
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(std::floor(cx + half)), xMax);
        if (from <= to)
            a.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(from),
                       static_cast<int32_t>(to), v);
    }
}

void drawLine(QImage& image, QPoint from, QPoint to, TColor colour) {
    if (image.isNull()) return;
    Access a(image, true);
    lineValue(a, from.x(), from.y(), to.x(), to.y(), a.valueOf(colour));
}

void setPixel(QImage& image, int32_t x, int32_t y, TColor colour) {
    if (image.isNull() || !image.rect().contains(x, y)) return;
    Access a(image, true);
    a.write(x, y, a.valueOf(colour));
}

std::optional<TColor> pixel(const QImage& image, int32_t x, int32_t y) {
    if (image.isNull() || !image.rect().contains(x, y)) return std::nullopt;
    const Access a(image);
    return a.colourOf(a.read(x, y));
}

bool floodFillSurface(QImage& image, int32_t x, int32_t y, TColor surface, TColor fill) {
    if (image.isNull() || !image.rect().contains(x, y)) return false;
    Access a(image, true);
    const uint32_t from = a.valueOf(surface), to = a.valueOf(fill);
    if (a.read(x, y) != from) return false;
    if (from == to) return true; // already the fill colour: nothing would change

    // Span filling: each seed fills its whole run of the row, then pushes one
    // seed per run of surface pixels in the rows above and below that run.
    std::vector<std::pair<int32_t, int32_t>> seeds;
    seeds.emplace_back(x, y);
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (a.read(sx, sy) != from) continue;
        int32_t left = sx, right = sx;
        while (left > 0 && a.read(left - 1, sy) == from) --left;
        while (right + 1 < a.width && a.read(right + 1, sy) == from) ++right;
        a.fillSpan(sy, left, right, to);
        for (const int32_t ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= a.height) continue;
            bool inRun = false;
            for (int32_t nx = left; nx <= right; ++nx) {
                const bool match = a.read(nx, ny) == from;
                if (match && !inRun) seeds.emplace_back(nx, ny);
                inRun = match;
            }
        }
    }
    return true;
}

QImage makeMonoImage(int width, int height) {
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

QImage uncolor(const QImage& source, uint8_t threshold, TColor colour, QImage::Format format) {
    if (source.isNull() || source.width() <= 0 || source.height() <= 0) return QImage();
    const int32_t width = source.width(), height = source.height();
    const bool oneBit = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    QImage target = oneBit ? makeMonoImage(width, height).convertToFormat(format)
                           : QImage(width, height, format);
    if (target.isNull()) return QImage(); // allocation refused
    fillWhite(target);

    // Straight colour channels, whatever the source's format.
    const QImage rgb = source.convertToFormat(QImage::Format_ARGB32);
    if (rgb.isNull()) return QImage();
    for (int32_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int32_t x = 0; x < width; ++x) {
            const QRgb c = line[x];
            if (qRed(c) <= threshold || qGreen(c) <= threshold || qBlue(c) <= threshold)
                setPixel(target, x, y, colour);
        }
    }
    return target;
}

} // namespace morvi::raster
