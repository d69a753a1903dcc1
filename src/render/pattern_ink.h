#pragma once
// Which pixels of a band's pattern picture are ink (not pure white), asked
// for the cells of a band: one pattern pixel, the rows of a run of columns in
// one place, or (for cells drawn coarse) a whole block of pattern columns and
// rows at once.
#include <QImage>
#include <cstdint>
#include <vector>

namespace morvi::bands {

// The pattern column of cell k of n: (srcSpan * k div n) mod picW, in 128 bits
// since a huge repeat count makes the product overflow 64.
int64_t patternColumn(int64_t srcSpan, int64_t k, int64_t n, int64_t picW);

// Each pattern pixel, looked up once.
class PatternInk {
  public:
    explicit PatternInk(const QImage& pattern);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // A pixel outside the pattern is no ink.
    bool ink(int64_t x, int64_t y);

  private:
    static constexpr int8_t kUnknown = -1;
    const QImage& pattern_;
    int32_t width_, height_;
    std::vector<int8_t> known_;
};

// The rows of the pattern that have ink in any of a set of its columns, with a
// running count so that a range of rows is asked about at once.
class InkRows {
  public:
    explicit InkRows(PatternInk& ink);

    // The columns srcX(k) = (srcSpan * k div n) mod picW for k in [from, to).
    // Returns the pattern columns looked at, the measure of its work.
    int64_t takeColumns(int64_t srcSpan, int64_t from, int64_t to, int64_t n);
    // Pattern column x alone.
    void takeColumn(int64_t x);
    bool ink(int64_t y) const { return any(y, y); }
    // Whether any pattern row from lo to hi has ink.
    bool any(int64_t lo, int64_t hi) const { return inked(lo, hi) > 0; }
    // Whether the pattern rows from lo to hi (lo <= hi) have ink all alike.
    bool uniform(int64_t lo, int64_t hi) const {
        const int64_t n = inked(lo, hi);
        return n == 0 || n == hi - lo + 1;
    }

  private:
    void take(int64_t x);
    void count();
    int64_t inked(int64_t lo, int64_t hi) const {
        return any_[static_cast<size_t>(hi) + 1] - any_[static_cast<size_t>(lo)];
    }

    PatternInk& ink_;
    std::vector<uint8_t> inked_; // inked_[y]: row y has ink in a column taken
    std::vector<int64_t> any_;   // any_[y]: rows below y with ink
};

// Which pattern columns have the same ink from top to bottom: cells drawn
// coarse stand for many pattern columns, and show the same as any one of them
// when those columns are alike.
class InkClasses {
  public:
    explicit InkClasses(PatternInk& ink);

    // Whether the pattern columns srcX(k) (as for InkRows::takeColumns) for k
    // in [from, to) all have the ink of srcX(from). Not always true when they
    // do: columns that the quotient skips count as well.
    bool alike(int64_t srcSpan, int64_t from, int64_t to, int64_t n) const;

  private:
    // The end of the run of columns from x alike with x (exclusive).
    int64_t runEnd(int64_t x) const { return runEnd_[static_cast<size_t>(x)]; }

    int64_t width_;
    std::vector<int32_t> class_;  // the first column alike with each column
    std::vector<int64_t> runEnd_; // per column
};

// Whether a block of the pattern holds ink, in one look: for cells drawn
// coarse, which stand for many pattern columns and rows. A block may be
// answered for a little more than it is (pattern pictures of many millions of
// pixels are looked at in small squares), never for less.
class InkAreas {
  public:
    explicit InkAreas(PatternInk& ink) : ink_(ink) {}

    // Whether the pattern has ink in a column srcX(k) (as for
    // InkRows::takeColumns) for some k in [from, to), in some row from y0 to y1.
    bool any(int64_t srcSpan, int64_t from, int64_t to, int64_t n, int64_t y0, int64_t y1);

  private:
    void build();
    // Ink in columns x0..x1 and rows y0..y1 of the pattern (inclusive, inside it).
    bool anyIn(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const;

    PatternInk& ink_;
    bool built_ = false;
    int64_t square_ = 1;             // pattern pixels a side of one counted square
    int64_t columns_ = 0, rows_ = 0; // squares across and down
    std::vector<int32_t> sums_;      // squares with ink above and left of each corner
};

} // namespace morvi::bands
