// The rotation of the final seal bitmap (rotateSeal, effects.h).
//
// The rotation visits the ink column by column, top to bottom; where two
// pixels land on one place the later one stays, and the trail's draws follow
// the same order. Done literally, a full smeared turn at 2800 pixels makes
// billions of draws and scatters most of a billion writes over the bitmap.
// The result here is byte for byte the same, while:
// - a pixel's draws are made all at once from the seed they start at;
// - the trail of a seal of one ink colour (the usual case) is placed into a
//   bit mask, tile by tile and angle by angle, where the writes stay in the
//   cache: when every write has the same colour, their order cannot matter;
// - a large trail is split into bands on several threads. Bands of one ink
//   each fill a mask of their own; bands of several inks are bands of
//   columns, each drawing into a buffer of its own, laid over one another in
//   column order.
#include "output/effects.h"

#include "output/final_pixels.h"
#include "output/parallel_bands.h"
#include "output/pixel_mask.h"
#include "output/turn_plan.h"
#include "platform/raster.h"
#include "platform/rounding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace morvi {

namespace {

const uint16_t* row16(const QImage& bitmap, int32_t y) {
    return reinterpret_cast<const uint16_t*>(bitmap.constScanLine(y));
}

// The place of (x, y) turned about (c, c): Round((x - c) cos - (y - c) sin) + c,
// Round((y - c) cos + (x - c) sin) + c, halves to even. Each product is
// rounded on its own, as in that expression, so the callers may take them
// from tables: xCos = (x - c) cos, and so on.
struct TurnedPlace {
    int32_t x, y;
};
inline TurnedPlace turned(int32_t c, double xCos, double xSin, double yCos, double ySin) {
    return {roundHalfEvenFast(xCos - ySin) + c, roundHalfEvenFast(yCos + xSin) + c};
}

// ---- The trail of one ink colour: a mask, tile by tile ---------------------

// A tile is one word of the mask (64 columns) wide and this many rows high.
constexpr int32_t kTileRows = 16;

// drawn[j][r]: the pixels of tile row r placed at angle j, one bit each.
using TileDraws = std::array<std::array<uint64_t, kTileRows>, 360>;

// The draws of the ink pixels `ink` of one tile row, into drawn[.][r]. The
// seeds of all 64 places are tested at once, ink or not, which runs in many
// lanes without a branch; only the ink is kept. columnSeed[b] is where the
// draws of column b of the tile stand, and moves on past its pixel.
void drawTileRow(const TurnPlan& plan, uint64_t ink, uint32_t* columnSeed, TileDraws& drawn,
                 size_t r) {
    if (ink == 0) return; // drawn[.][r] is clear: placing leaves every word it visits at zero
    std::array<uint32_t, 64> seed{};
    for (uint64_t bits = ink; bits != 0; bits &= bits - 1) {
        const auto b = static_cast<size_t>(std::countr_zero(bits));
        seed[b] = columnSeed[b];
        columnSeed[b] = plan.perPixel(seed[b]);
    }
    for (size_t j = 0; j < static_cast<size_t>(plan.angles); ++j) {
        const uint32_t mul = plan.drawMul[j], add = plan.drawAdd[j], limit = plan.seedLimit[j];
        std::array<uint8_t, 64> hit{};
        for (size_t b = 0; b < 64; ++b) hit[b] = mul * seed[b] + add <= limit; // plan.drawn()
        // Eight 0/1 bytes to eight bits: the product carries byte i to bit
        // 56 + i, and no two of its partial products meet.
        uint64_t bits = 0;
        for (size_t g = 0; g < 8; ++g) {
            uint64_t bytes = 0;
            std::memcpy(&bytes, hit.data() + 8 * g, sizeof bytes);
            bits |= (bytes * 0x0102040810204080u >> 56) << (8 * g);
        }
        drawn[j][r] = bits & ink;
    }
}

// Places the ink of rows [y0, y1) into `placed`, in tiles, the tiles of a strip
// of kTileRows rows from left to right. A tile first makes the draws of its
// pixels; within each column they come top to bottom, as in the visiting
// order, so columnSeed[x] (where the draws of column x stand) moves on in
// step. Then it places its pixels angle by angle: at one angle a small tile
// lands in a small tile, and the writes stay in a few words of the mask.
void placeOneInk(const PixelMask& ink, const TurnPlan& plan, int32_t y0, int32_t y1,
                 std::vector<uint32_t>& columnSeed, PixelMask& placed, const BandDone& done) {
    const int32_t c = ink.width() / 2; // the bitmap is square: one centre for both axes
    const int32_t words = ink.wordsPerRow();
    TileDraws drawn{};
    std::array<uint64_t, kTileRows> inkBits{}, rightMatch{};
    for (int32_t top = y0; top < y1; top += kTileRows) {
        const int32_t rows = std::min(kTileRows, y1 - top);
        for (int32_t word = 0; word < words; ++word) {
            uint64_t any = 0;
            for (int32_t r = 0; r < rows; ++r) {
                const uint64_t bits = ink.word(word, top + r);
                const uint64_t next = word + 1 < words ? ink.word(word + 1, top + r) : 0;
                inkBits[static_cast<size_t>(r)] = bits;
                // Ink whose right neighbour is ink too: of the same colour.
                rightMatch[static_cast<size_t>(r)] = bits & (bits >> 1 | next << 63);
                any |= bits;
            }
            if (any == 0) continue;
            for (int32_t r = 0; r < rows; ++r)
                drawTileRow(plan, inkBits[static_cast<size_t>(r)],
                            columnSeed.data() + static_cast<size_t>(word) * 64, drawn,
                            static_cast<size_t>(r));
            for (size_t j = 0; j < static_cast<size_t>(plan.angles); ++j) {
                const double cs = plan.cosine[j], sn = plan.sine[j];
                for (int32_t r = 0; r < rows; ++r) {
                    uint64_t& bits = drawn[j][static_cast<size_t>(r)];
                    if (bits == 0) continue;
                    const double dy = top + r - c;
                    const double yCos = dy * cs, ySin = dy * sn;
                    const uint64_t right = rightMatch[static_cast<size_t>(r)];
                    for (; bits != 0; bits &= bits - 1) { // leaves drawn[j][r] clear
                        const int32_t b = std::countr_zero(bits);
                        const double dx = word * 64 + b - c;
                        const TurnedPlace p = turned(c, dx * cs, dx * sn, yCos, ySin);
                        placed.setPair(p.x, p.y, (right >> b & 1) != 0);
                    }
                }
            }
        }
        done(int64_t{top + rows - y0} * ink.width());
    }
}

// The smeared rotation of a bitmap whose ink is all `colour`, in bands of rows
// of about equal ink, each placing into a mask of its own; the bitmap then
// takes the colour wherever a band placed ink. Returns the number of ink pixels.
int64_t turnOneInkTrail(QImage& bitmap, uint16_t colour, const TurnPlan& plan, uint32_t start,
                        Progress& progress) {
    const PixelMask ink(bitmap, kWhite16);
    const int32_t w = bitmap.width(), h = bitmap.height();

    // Ink per row (for the bands) and per column (for the draws).
    std::vector<int64_t> rowEnd(static_cast<size_t>(h) + 1, 0);
    std::vector<int64_t> inColumn(static_cast<size_t>(w), 0);
    for (int32_t y = 0; y < h; ++y) {
        int64_t n = 0;
        ink.forEachSet(y, [&](int32_t x) {
            ++n;
            ++inColumn[static_cast<size_t>(x)];
        });
        rowEnd[static_cast<size_t>(y) + 1] = rowEnd[static_cast<size_t>(y)] + n;
    }
    const int64_t total = rowEnd.back();
    // A band's mask is under a megabyte: as many bands as cores, within reason.
    const int32_t bands = std::min(bandsFor(total * plan.angles, 16), h);
    const std::vector<int32_t> firstRow = bandStarts(rowEnd, bands);

    // Where each band's draws stand in each column: past the ink of the
    // columns to the left, and of the rows above the band in that column.
    std::vector<std::vector<uint32_t>> seeds(static_cast<size_t>(bands));
    std::vector<int64_t> before(static_cast<size_t>(w), 0);
    for (size_t x = 1; x < before.size(); ++x) before[x] = before[x - 1] + inColumn[x - 1];
    for (int32_t b = 0, y = 0; b < bands; ++b) {
        for (; y < firstRow[static_cast<size_t>(b)]; ++y)
            ink.forEachSet(y, [&](int32_t x) { ++before[static_cast<size_t>(x)]; });
        // Padded to whole words of the mask.
        std::vector<uint32_t>& seed = seeds[static_cast<size_t>(b)];
        seed.resize(static_cast<size_t>(ink.wordsPerRow()) * 64);
        for (size_t x = 0; x < before.size(); ++x)
            seed[x] = plan.perPixel.times(static_cast<uint64_t>(before[x]))(start);
    }

    std::vector<PixelMask> placed(static_cast<size_t>(bands), PixelMask(w, h));
    runBands(
        bands,
        [&](int32_t b, const BandDone& done) {
            const auto band = static_cast<size_t>(b);
            placeOneInk(ink, plan, firstRow[band], firstRow[band + 1], seeds[band], placed[band],
                        done);
        },
        progress);
    for (size_t b = 1; b < placed.size(); ++b) placed[0].add(placed[b]);

    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(bitmap.scanLine(y));
        for (int32_t i = 0; i < placed[0].wordsPerRow(); ++i) {
            const uint64_t bits = placed[0].word(i, y);
            const int32_t x0 = 64 * i, n = std::min(64, w - x0);
            for (int32_t b = 0; b < n; ++b) row[x0 + b] = (bits >> b & 1) != 0 ? colour : kWhite16;
        }
    }
    return total;
}

// ---- Column by column: several inks, or no trail ---------------------------

// An ink pixel of the bitmap before the rotation.
struct InkPixel {
    int32_t y;
    uint16_t colour;
    bool rightMatch; // the pixel to its right has the same colour
};

// The ink pixels column by column, each column top to bottom, listed by a
// counting sort over two row-major passes (reading a row-major bitmap down its
// columns is slow), and kept apart from the bitmap, which is then cleared.
struct InkColumns {
    std::vector<int64_t> end; // the ink of column x is pixels[end[x] .. end[x + 1] - 1]
    std::vector<InkPixel> pixels;
};

InkColumns inkByColumn(const QImage& bitmap) {
    const int32_t w = bitmap.width(), h = bitmap.height();
    InkColumns ink;
    ink.end.assign(static_cast<size_t>(w) + 1, 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* r = row16(bitmap, y);
        for (int32_t x = 0; x < w; ++x) ink.end[static_cast<size_t>(x) + 1] += r[x] != kWhite16;
    }
    for (size_t x = 1; x < ink.end.size(); ++x) ink.end[x] += ink.end[x - 1];
    ink.pixels.resize(static_cast<size_t>(ink.end.back()));
    std::vector<int64_t> next(ink.end.begin(), ink.end.end() - 1);
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* r = row16(bitmap, y);
        for (int32_t x = 0; x < w; ++x) {
            if (r[x] == kWhite16) continue;
            const bool rightMatch = x + 1 < w && r[x + 1] == r[x];
            ink.pixels[static_cast<size_t>(next[static_cast<size_t>(x)]++)] = {y, r[x], rightMatch};
        }
    }
    return ink;
}

// Where a band of columns draws: the bitmap, or a white buffer of its own.
struct Canvas {
    uint16_t* bits = nullptr;
    qsizetype stride = 0; // in pixels
    int32_t w = 0, h = 0;

    void put(int32_t x, int32_t y, uint16_t colour) const {
        // One unsigned comparison per axis drops both sides.
        if (static_cast<uint32_t>(x) < static_cast<uint32_t>(w) &&
            static_cast<uint32_t>(y) < static_cast<uint32_t>(h))
            bits[y * stride + x] = colour;
    }
};

// Draws the ink of columns [x0, x1) into canvas in the visiting order, the
// draws starting from `seed`.
void drawColumns(const InkColumns& ink, const TurnPlan& plan, int32_t x0, int32_t x1, uint32_t seed,
                 const Canvas canvas, const BandDone& done) {
    const int32_t c = canvas.w / 2;
    std::array<double, 360> xCos{}, xSin{};
    for (int32_t x = x0; x < x1; ++x) {
        const double dx = x - c;
        for (size_t j = 0; j < static_cast<size_t>(plan.angles); ++j) {
            xCos[j] = dx * plan.cosine[j];
            xSin[j] = dx * plan.sine[j];
        }
        const auto first = static_cast<size_t>(ink.end[static_cast<size_t>(x)]);
        const auto last = static_cast<size_t>(ink.end[static_cast<size_t>(x) + 1]);
        for (size_t i = first; i < last; ++i) {
            const InkPixel& p = ink.pixels[i];
            const double dy = p.y - c;
            for (size_t j = 0; j < static_cast<size_t>(plan.angles); ++j) {
                if (plan.smear && !plan.drawn(j, seed)) continue;
                const TurnedPlace to =
                    turned(c, xCos[j], xSin[j], dy * plan.cosine[j], dy * plan.sine[j]);
                if (p.rightMatch) canvas.put(to.x + 1, to.y, p.colour);
                canvas.put(to.x, to.y, p.colour);
            }
            seed = plan.perPixel(seed);
        }
        done(int64_t{x + 1 - x0} * canvas.h);
    }
}

// The rotation walked column by column; a smeared one of several inks in
// bands of columns of about equal ink. Each later band draws into a white
// buffer of its own, as if its columns came first; laid over the bitmap in
// band order, a later column wins as it does when the columns are walked one
// after the other (white is never drawn, so it marks what a buffer leaves
// alone). Returns the number of ink pixels.
int64_t turnColumnByColumn(QImage& bitmap, const TurnPlan& plan, uint32_t start,
                           Progress& progress) {
    const InkColumns ink = inkByColumn(bitmap);
    raster::fillWhite(bitmap);
    const Canvas canvas{reinterpret_cast<uint16_t*>(bitmap.bits()), bitmap.bytesPerLine() / 2,
                        bitmap.width(), bitmap.height()};
    const int32_t w = canvas.w, h = canvas.h;
    const int64_t total = ink.end.back();

    // A plain rotation places each pixel once: not worth threads.
    // A later band's buffer is as large as the bitmap: a few bands at most.
    int32_t bands = plan.smear ? std::min(bandsFor(total * plan.angles, 4), w) : 1;
    std::vector<std::vector<uint16_t>> own;
    try {
        for (int32_t b = 1; b < bands; ++b)
            own.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h), kWhite16);
    } catch (const std::bad_alloc&) {
        own.clear();
        bands = 1;
    }
    const std::vector<int32_t> firstColumn = bandStarts(ink.end, bands);

    runBands(
        bands,
        [&](int32_t b, const BandDone& done) {
            const auto band = static_cast<size_t>(b);
            const Canvas target = b == 0 ? canvas : Canvas{own[band - 1].data(), w, w, h};
            const int32_t x0 = firstColumn[band];
            const auto before = static_cast<uint64_t>(ink.end[static_cast<size_t>(x0)]);
            drawColumns(ink, plan, x0, firstColumn[band + 1], plan.perPixel.times(before)(start),
                        target, done);
        },
        progress);

    for (const std::vector<uint16_t>& layer : own)
        for (int32_t y = 0; y < h; ++y) {
            uint16_t* row = canvas.bits + y * canvas.stride;
            const uint16_t* over = layer.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int32_t x = 0; x < w; ++x) row[x] = over[x] != kWhite16 ? over[x] : row[x];
        }
    return total;
}

// The one colour of all ink pixels; none when there is no ink or several colours.
std::optional<uint16_t> oneInkColour(const QImage& bitmap) {
    std::optional<uint16_t> ink;
    const int32_t w = bitmap.width(), h = bitmap.height();
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* row = row16(bitmap, y);
        for (int32_t x = 0; x < w; ++x) {
            if (row[x] == kWhite16 || row[x] == ink) continue;
            if (ink) return std::nullopt;
            ink = row[x];
        }
    }
    return ink;
}

} // namespace

void rotateSeal(QImage& bitmap, int32_t angleDeg, bool smear, RandomGenerator& random,
                Progress& progress) {
    const int32_t angle = std::clamp(angleDeg, -360, 360);
    if (bitmap.isNull() || angle == 0) return;
    ensureFinalFormat(bitmap);

    const TurnPlan plan(angle, smear);
    const uint32_t start = random.seed();
    const int64_t pixels = int64_t{bitmap.width()} * bitmap.height();
    progress.start(QStringLiteral("Поворот печати: "), pixels);
    const std::optional<uint16_t> oneInk = oneInkColour(bitmap);
    // One ink pays for its mask only with the trail's many placements.
    const int64_t ink = oneInk && smear ? turnOneInkTrail(bitmap, *oneInk, plan, start, progress)
                                        : turnColumnByColumn(bitmap, plan, start, progress);
    random.setSeed(plan.perPixel.times(static_cast<uint64_t>(ink))(start));
    progress.advanceTo(pixels);
}

} // namespace morvi
