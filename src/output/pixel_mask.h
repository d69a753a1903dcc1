#pragma once
// One bit per pixel, row by row: where a bitmap of one ink colour has ink, or
// where the rotation puts it. A mask of 2800 x 2800 pixels is under a
// megabyte, so writes scattered over it mostly stay in the cache, where those
// to the 16-bit bitmap (15 MB) would not.
#include <QImage>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace morvi {

class PixelMask {
  public:
    // w x h pixels, none set.
    PixelMask(int32_t w, int32_t h)
        : w_(w), h_(h), words_((w + 63) / 64),
          bits_(static_cast<size_t>(words_) * static_cast<size_t>(h), 0) {}
    // The pixels of a Format_RGB16 bitmap that are not `background`.
    PixelMask(const QImage& bitmap, uint16_t background)
        : PixelMask(bitmap.width(), bitmap.height()) {
        for (int32_t y = 0; y < h_; ++y) {
            const auto* pixels = reinterpret_cast<const uint16_t*>(bitmap.constScanLine(y));
            for (int32_t i = 0; i < words_; ++i) {
                const int32_t x0 = 64 * i, n = std::min(64, w_ - x0);
                uint64_t bits = 0;
                for (int32_t b = 0; b < n; ++b) bits |= uint64_t{pixels[x0 + b] != background} << b;
                row(y)[i] = bits;
            }
        }
    }

    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    int32_t wordsPerRow() const { return words_; }

    // Bits 0 .. 63 of word i of row y: the pixels 64 i .. 64 i + 63. Bits past
    // the last column are never set.
    uint64_t word(int32_t i, int32_t y) const { return row(y)[i]; }

    // Sets pixel (x, y) and, withRight, (x + 1, y) too; pixels outside the
    // mask are dropped. Both go in with one write where they share a word.
    void setPair(int32_t x, int32_t y, bool withRight) {
        if (static_cast<uint32_t>(y) >= static_cast<uint32_t>(h_)) return;
        uint64_t* r = row(y);
        const auto ux = static_cast<uint32_t>(x), w = static_cast<uint32_t>(w_);
        if (ux < w) {
            // Without a branch on `withRight`, which follows the ink's edges.
            const uint64_t right = uint64_t{withRight} & uint64_t{ux + 1 < w};
            r[ux / 64] |= (1 | right << 1) << (ux % 64);
            if (ux % 64 == 63 && right != 0) r[ux / 64 + 1] |= 1;
        } else if (x == -1 && withRight && w > 0) {
            r[0] |= 1;
        }
    }

    // Sets every pixel set in `other` (of the same size).
    void add(const PixelMask& other) {
        for (size_t i = 0; i < bits_.size(); ++i) bits_[i] |= other.bits_[i];
    }

    // Calls visit(x) for every set pixel of row y, left to right.
    template <typename Visit> void forEachSet(int32_t y, Visit visit) const {
        const uint64_t* r = row(y);
        for (int32_t i = 0; i < words_; ++i)
            for (uint64_t word = r[i]; word != 0; word &= word - 1)
                visit(i * 64 + std::countr_zero(word));
    }

  private:
    uint64_t* row(int32_t y) {
        return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(words_);
    }
    const uint64_t* row(int32_t y) const {
        return bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(words_);
    }

    int32_t w_, h_, words_;
    std::vector<uint64_t> bits_;
};

} // namespace morvi
