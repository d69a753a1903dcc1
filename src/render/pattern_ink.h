#pragma once
// Which pixels of a band's pattern picture are ink (not pure white), one bit a
// pixel, with counts that answer for any rectangle of the pattern in a few
// looks. A band asks about one pattern pixel for most cells, and about whole
// rectangles when many cells stand in one place or are skipped together; a
// picture of millions of pixels, however tall or wide, is read once.
#include <QImage>
#include <cstdint>
#include <vector>

namespace morvi::bands {

class PatternInk {
  public:
    explicit PatternInk(const QImage& pattern);

    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    // A pixel outside the pattern is no ink.
    bool ink(int64_t x, int64_t y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        const uint64_t i = static_cast<uint64_t>(y * width_ + x);
        return (bits_[i >> 6] >> (i & 63)) & 1u;
    }
    // The ink pixels in columns x0..x1 and rows y0..y1 (inclusive; the parts
    // outside the pattern count nothing).
    int64_t count(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const;
    bool any(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const {
        return count(x0, x1, y0, y1) > 0;
    }
    bool operator==(const PatternInk& other) const {
        return width_ == other.width_ && height_ == other.height_ && bits_ == other.bits_;
    }

    // The first ink column from x0 to x1 in row y, or -1.
    int64_t nextInRow(int64_t y, int64_t x0, int64_t x1) const;

  private:
    // Ink bits before bit i of the pattern, rows laid end to end.
    int64_t rank(int64_t i) const;
    int64_t countInRow(int64_t y, int64_t x0, int64_t x1) const {
        return rank(y * width_ + x1 + 1) - rank(y * width_ + x0);
    }

    int64_t width_ = 0, height_ = 0;
    std::vector<uint64_t> bits_;
    std::vector<uint32_t> ranks_; // ink bits before each word
    // Tall patterns also keep, every kStripRows rows, the ink above that row and
    // left of each column: (height / kStripRows + 1) x (width + 1) counts.
    static constexpr int64_t kStripRows = 8;
    std::vector<uint32_t> strips_;
};

} // namespace morvi::bands
