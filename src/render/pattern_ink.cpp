#include "render/pattern_ink.h"

#include "platform/colour.h"
#include "platform/raster.h"

#include <algorithm>
#include <array>
#include <bit>

namespace morvi::bands {

namespace {

// Whether the colour a pixel value stands for is ink, looked up once for the
// two values of a one-bit picture and the entries of an 8-bit one, as the
// raster layer reads them.
bool inkColour(const QImage& image, int32_t x, int32_t y) {
    const auto c = raster::pixel(image, x, y);
    return c.has_value() && *c != kWhite;
}

} // namespace

PatternInk::PatternInk(const QImage& pattern)
    : width_(std::max(pattern.width(), 0)), height_(std::max(pattern.height(), 0)) {
    const int64_t pixels = width_ * height_;
    if (pixels == 0) return;
    bits_.assign(static_cast<size_t>((pixels + 63) / 64), 0);
    const auto set = [&](int64_t i) {
        bits_[static_cast<size_t>(i >> 6)] |= uint64_t{1} << (i & 63);
    };

    const QImage::Format format = pattern.format();
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB) {
        // Which of the two values is ink, found by reading a pixel of each value
        // through the raster layer, which knows the palette's conventions; then
        // a byte of the picture gives eight bits at once.
        QImage probe(2, 1, format);
        probe.setColorTable(pattern.colorTable());
        probe.scanLine(0)[0] =
            format == QImage::Format_Mono ? 0x40 : 0x02; // pixel 0: 0, pixel 1: 1
        const bool inkOf[2] = {inkColour(probe, 0, 0), inkColour(probe, 1, 0)};
        std::array<uint8_t, 256> byteInk{};
        for (int b = 0; b < 256; ++b)
            for (int k = 0; k < 8; ++k) {
                const int value = format == QImage::Format_Mono ? (b >> (7 - k)) & 1 : (b >> k) & 1;
                if (inkOf[value]) byteInk[static_cast<size_t>(b)] |= static_cast<uint8_t>(1u << k);
            }
        for (int64_t y = 0; y < height_; ++y) {
            const uchar* row = pattern.constScanLine(static_cast<int>(y));
            for (int64_t x = 0; x < width_; x += 8) {
                uint64_t eight = byteInk[row[x >> 3]];
                const int64_t n = std::min<int64_t>(8, width_ - x);
                eight &= (uint64_t{1} << n) - 1;
                const int64_t i = y * width_ + x;
                bits_[static_cast<size_t>(i >> 6)] |= eight << (i & 63);
                if ((i & 63) + n > 64)
                    bits_[static_cast<size_t>((i >> 6) + 1)] |= eight >> (64 - (i & 63));
            }
        }
    } else if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
               format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB16 ||
               format == QImage::Format_Indexed8) {
        // Formats the raster layer reads by their stored values: white is one
        // stored value (an 8-bit picture's white entries, several).
        std::array<bool, 256> inkEntry{};
        if (format == QImage::Format_Indexed8)
            for (int i = 0; i < 256; ++i) {
                QImage probe(1, 1, format);
                probe.setColorTable(pattern.colorTable());
                probe.scanLine(0)[0] = static_cast<uchar>(i);
                inkEntry[static_cast<size_t>(i)] = inkColour(probe, 0, 0);
            }
        for (int64_t y = 0; y < height_; ++y) {
            const uchar* row = pattern.constScanLine(static_cast<int>(y));
            for (int64_t x = 0; x < width_; ++x) {
                bool isInk = false;
                if (format == QImage::Format_RGB16)
                    isInk = reinterpret_cast<const uint16_t*>(row)[x] != 0xFFFF;
                else if (format == QImage::Format_Indexed8)
                    isInk = inkEntry[row[x]];
                else
                    isInk = (reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu) != 0xFFFFFFu;
                if (isInk) set(y * width_ + x);
            }
        }
    } else {
        for (int64_t y = 0; y < height_; ++y)
            for (int64_t x = 0; x < width_; ++x)
                if (inkColour(pattern, static_cast<int32_t>(x), static_cast<int32_t>(y)))
                    set(y * width_ + x);
    }

    ranks_.resize(bits_.size() + 1);
    uint32_t running = 0;
    for (size_t w = 0; w < bits_.size(); ++w) {
        ranks_[w] = running;
        running += static_cast<uint32_t>(std::popcount(bits_[w]));
    }
    ranks_.back() = running;

    if (height_ > 2 * kStripRows) {
        const int64_t strips = height_ / kStripRows + 1;
        const int64_t stride = width_ + 1;
        strips_.assign(static_cast<size_t>(strips * stride), 0);
        std::vector<uint32_t> column(static_cast<size_t>(width_), 0); // ink above the strip
        for (int64_t k = 1; k < strips; ++k) {
            for (int64_t y = (k - 1) * kStripRows; y < k * kStripRows; ++y)
                for (int64_t x = nextInRow(y, 0, width_ - 1); x >= 0;
                     x = nextInRow(y, x + 1, width_ - 1))
                    ++column[static_cast<size_t>(x)];
            uint32_t* line = &strips_[static_cast<size_t>(k * stride)];
            for (int64_t x = 0; x < width_; ++x)
                line[x + 1] = line[x] + column[static_cast<size_t>(x)];
        }
    }
}

int64_t PatternInk::rank(int64_t i) const {
    const size_t w = static_cast<size_t>(i >> 6);
    const int bit = static_cast<int>(i & 63);
    if (bit == 0) return ranks_[w];
    return ranks_[w] + std::popcount(bits_[w] & ((uint64_t{1} << bit) - 1));
}

int64_t PatternInk::count(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const {
    x0 = std::max<int64_t>(x0, 0), x1 = std::min(x1, width_ - 1);
    y0 = std::max<int64_t>(y0, 0), y1 = std::min(y1, height_ - 1);
    if (x0 > x1 || y0 > y1) return 0;
    int64_t total = 0;
    int64_t y = y0;
    if (!strips_.empty()) {
        // Whole strips from the counts, the rows around them one by one.
        const int64_t first = (y0 + kStripRows - 1) / kStripRows, last = (y1 + 1) / kStripRows;
        if (first < last) {
            const int64_t stride = width_ + 1;
            const auto at = [&](int64_t k, int64_t x) {
                return int64_t{strips_[static_cast<size_t>(k * stride + x)]};
            };
            total += at(last, x1 + 1) - at(last, x0) - at(first, x1 + 1) + at(first, x0);
            for (; y < first * kStripRows; ++y) total += countInRow(y, x0, x1);
            y = last * kStripRows;
        }
    }
    for (; y <= y1; ++y) total += countInRow(y, x0, x1);
    return total;
}

int64_t PatternInk::nextInRow(int64_t y, int64_t x0, int64_t x1) const {
    x0 = std::max<int64_t>(x0, 0), x1 = std::min(x1, width_ - 1);
    if (y < 0 || y >= height_ || x0 > x1) return -1;
    int64_t i = y * width_ + x0;
    const int64_t end = y * width_ + x1;
    while (i <= end) {
        const uint64_t word = bits_[static_cast<size_t>(i >> 6)] >> (i & 63);
        if (word != 0) {
            const int64_t found = i + std::countr_zero(word);
            return found <= end ? found - y * width_ : -1;
        }
        i = (i | 63) + 1;
    }
    return -1;
}

} // namespace morvi::bands
