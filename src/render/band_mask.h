#pragma once
// The pixels one picture band sets, gathered before they are painted: every
// ink cell of a band has the band's one colour, so the band is the union of
// its cells, whatever order they are filled in and however often one pixel is
// filled. The union is gathered in a mask of one bit a pixel, then painted
// once; cells are filled exactly as fillQuadPx fills them.
#include "model/seal_state.h"

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace morvi::bands {

class BandMask {
  public:
    BandMask(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // The pixels fillQuadPx(a, b, c, d) fills, corners in that order.
    void fillQuad(QPoint a, QPoint b, QPoint c, QPoint d) {
        const int32_t left = std::min(std::min(a.x(), b.x()), std::min(c.x(), d.x()));
        const int32_t top = std::min(std::min(a.y(), b.y()), std::min(c.y(), d.y()));
        const uint32_t w =
            static_cast<uint32_t>(std::max(std::max(a.x(), b.x()), std::max(c.x(), d.x())) - left);
        const uint32_t h =
            static_cast<uint32_t>(std::max(std::max(a.y(), b.y()), std::max(c.y(), d.y())) - top);
        // A cell of at most 4 x 4 pixels inside the mask: its pixels from the
        // table of small cells, by its corners' places in that square.
        if (w < 4 && h < 4 && left >= 0 && top >= 0 && left + 3 < width_ && top + 3 < height_) {
            const uint32_t key = cornerKey(a, left, top) | cornerKey(b, left, top) << 4 |
                                 cornerKey(c, left, top) << 8 | cornerKey(d, left, top) << 12;
            orSquare(left, top, smallCells()[key]);
            return;
        }
        fillLarge(a, b, c, d);
    }

    // The pixels of a sweep of cells, as fillQuad fills each. Cell k has the
    // corners a, b, c, d (in fillQuad's order); its edges a-b and c-d lie
    // beyond the mask's rows, on either side of them, so that b-c and d-a
    // cross every row; and each cell's edge b-c is the next one's d-a. In a
    // row, each cell fills one run of pixels, and neighbours' runs touch
    // (both hold the pixel, or neighbouring pixels, where the edge they share
    // crosses the row): the sweep fills, in each row, from the least of its
    // cells' runs to the greatest. Only the cells that may hold those ends
    // are looked at.
    void fillSweep(std::span<const std::array<QPoint, 4>> cells);

    // Whether every pixel x0..x1, y0..y1 (inside the mask) is set.
    bool allSet(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
    // Whether every pixel of the mask within the box left..right, top..bottom
    // (whole pixels, any size, beyond the mask too) is set: true when none is
    // inside; false for a box with no number in it, or of more than
    // `mostPixels` inside, which is not looked at.
    bool boxSet(double left, double right, double top, double bottom, double mostPixels) const;

    // Sets the pixels of `target` (the mask's size) that are `colour` already:
    // painting them again leaves them as they are, so a cell whose pixels are
    // all set adds nothing, and may be skipped, whatever drew them. Returns
    // whether it set any.
    bool markAlready(const QImage& target, TColor colour);
    // Paints the set pixels into `target` (the mask's size) in `colour`, as the
    // cells' fills would have.
    void paint(QImage& target, TColor colour) const;

    // The pixels fillPolygon sets, handed over by polygon_scan.h.
    void span(int32_t y, int32_t x0, int32_t x1);
    void pixel(int32_t x, int32_t y) { row(y)[x >> 6] |= uint64_t{1} << (x & 63); }

    bool operator==(const BandMask&) const = default;

  private:
    uint64_t* row(int32_t y) {
        return &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
    }
    const uint64_t* row(int32_t y) const {
        return &bits_[static_cast<size_t>(y) * static_cast<size_t>(words_)];
    }
    static uint32_t cornerKey(QPoint p, int32_t left, int32_t top) {
        return static_cast<uint32_t>(p.x() - left) | static_cast<uint32_t>(p.y() - top) << 2;
    }
    // For each placement of four corners in a 4 x 4 square (two bits a
    // coordinate, corner a in the lowest bits), the pixels filled: bit
    // 4 y + x for pixel (x, y) of the square.
    static const std::vector<uint16_t>& smallCells();
    void orSquare(int32_t left, int32_t top, uint16_t pixels) {
        for (int32_t y = 0; y < 4; ++y) {
            const uint64_t bits = (pixels >> (4 * y)) & 0xFu;
            if (bits == 0) continue;
            uint64_t* r = row(top + y);
            r[left >> 6] |= bits << (left & 63);
            if ((left & 63) > 60) r[(left >> 6) + 1] |= bits >> (64 - (left & 63));
        }
    }
    void fillLarge(QPoint a, QPoint b, QPoint c, QPoint d);

    int32_t width_, height_;
    int32_t words_; // a row's words
    std::vector<uint64_t> bits_;
};

} // namespace morvi::bands
