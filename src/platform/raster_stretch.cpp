// Stretched copies (stretchBlt) and mask stamping (stampMask): planning which
// source pixels each destination pixel takes, and reducing them by AND.
#include "platform/raster.h"

#include "platform/raster_access.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace morvi::raster {

using namespace detail;

namespace {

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

// How a direct source pixel (not a mask, not a palette index) becomes a
// destination value; the common pairs of formats without a colour in between.
enum class Direct { Same, Rgb32To16, Rgb16To32, ByColour };

Direct directConversion(const Access& s, const Access& d) {
    if (s.kind == Kind::Rgb32 && (d.kind == Kind::Rgb32 || d.kind == Kind::Other))
        return Direct::Same;
    if (s.kind == Kind::Rgb16 && d.kind == Kind::Rgb16) return Direct::Same;
    if (s.kind == Kind::Rgb32 && d.kind == Kind::Rgb16) return Direct::Rgb32To16;
    if (s.kind == Kind::Rgb16 && d.kind == Kind::Rgb32) return Direct::Rgb16To32;
    return Direct::ByColour;
}

// The source rows a stretched copy's destination rows take, each converted
// into destination values and reduced by AND to one value per destination
// column. Neighbouring destination columns that take the same source columns
// (as they do when enlarging) share one reduction, so a source row costs its
// own pixels however many columns it is stretched over; a run of destination
// rows that reads the same source rows (always the case when enlarging) reuses
// the last reduction. The pixel loops are compiled once per source format, and
// a mask or a palette picture converts its few stored values once.
class ReducedRows {
  public:
    ReducedRows(const Access& s, const Access& d, const std::vector<Range>& cols)
        : s_(s), d_(d), direct_(directConversion(s, d)), reduced_(cols.size()),
          groupOf_(cols.size()) {
        for (size_t i = 0; i < cols.size(); ++i) {
            if (groups_.empty() || groups_.back().lo != cols[i].lo ||
                groups_.back().hi != cols[i].hi)
                groups_.push_back({cols[i].lo, cols[i].hi});
            groupOf_[i] = groups_.size() - 1;
        }
        groupValues_.resize(groups_.size());
        const uint32_t storedValues = s.isMask() ? 2 : s.kind == Kind::Indexed8 ? 256 : 0;
        for (uint32_t v = 0; v < storedValues; ++v) table_.push_back(convertValue(s, d, v));
    }
    const uint32_t* row(const Range& row) {
        if (row.lo == lo_ && row.hi == hi_) return reduced_.data();
        withKind(s_.kind, [&](auto kind) { reduce<decltype(kind)::value>(row); });
        for (size_t i = 0; i < reduced_.size(); ++i) reduced_[i] = groupValues_[groupOf_[i]];
        lo_ = row.lo, hi_ = row.hi;
        return reduced_.data();
    }

  private:
    // Each group's source columns over the rows of `row`, a group at a time:
    // its value stays in a register while the pixels are read, and so do the
    // source's fields, copied (a store through the groups' values could
    // otherwise change them, for all the compiler knows).
    template <Kind K> void reduce(const Range& row) {
        const Access s = s_;
        const uint32_t* const table = table_.data();
        for (size_t g = 0; g < groups_.size(); ++g) {
            uint32_t v = ~0u;
            for (int32_t y = row.lo; y < row.hi; ++y)
                for (int32_t x = groups_[g].lo; x < groups_[g].hi; ++x)
                    v &= value<K>(s, table, x, y);
            groupValues_[g] = v;
        }
    }

    // Source pixel (x, y) as a destination value.
    template <Kind K>
    [[gnu::always_inline]] uint32_t value(const Access& s, const uint32_t* table, int32_t x,
                                          int32_t y) const {
        const uint32_t stored = s.readAs<K>(x, y);
        if constexpr (K == Kind::Mono || K == Kind::MonoLsb || K == Kind::Indexed8) {
            return table[stored];
        } else {
            switch (direct_) {
            case Direct::Same:
                return stored;
            case Direct::Rgb32To16:
                return ((stored >> 8) & 0xF800u) | ((stored >> 5) & 0x07E0u) |
                       ((stored >> 3) & 0x001Fu);
            case Direct::Rgb16To32: {
                const uint32_t r = stored >> 11, g = (stored >> 5) & 0x3Fu, b = stored & 0x1Fu;
                return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                       ((b << 3) | (b >> 2));
            }
            case Direct::ByColour:
                break;
            }
            return convertValue(s, d_, stored);
        }
    }

    // Source columns lo..hi - 1, taken by one or more neighbouring destination
    // columns.
    struct Group {
        int32_t lo, hi;
    };

    const Access& s_;
    const Access& d_;
    Direct direct_;
    std::vector<Group> groups_;
    std::vector<uint32_t> groupValues_; // the reduction of each group
    std::vector<uint32_t> reduced_;     // and of each destination column
    std::vector<size_t> groupOf_;
    std::vector<uint32_t> table_; // destination value of each stored value of a mask or palette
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

} // namespace morvi::raster
