// The picture band around an ellipse or a circle.
#include "platform/rounding.h"
#include "render/band_cells.h"
#include "render/bands.h"
#include "render/pattern_ink.h"
#include "render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace morvi {

namespace {

// Steps of the ellipse parameter walk. A legible band needs at most ~150 steps
// per pixel of path (0.01 mm steps, at least 0.7 px per mm); the cap only ends
// walks around ellipses thousands of times larger than the target.
constexpr int64_t kMaxEllipseSteps = int64_t{200} * (kMaxPathIndex + 1);

// The cosine and sine of one angle.
struct Trig {
    double cos = 1, sin = 0;
};

// Fills the cells of the ellipse band. Where it lies over itself (a thick band
// whose normals cross) most cells land on pixels that hold the band's
// colour already: a cell whose corners' box holds nothing else is left out, as
// filling it would change nothing. Only small boxes are looked at, and only on
// targets of whole bytes per pixel, whose stored value of the colour is known.
class CellPainter {
  public:
    CellPainter(QImage& target, TColor colour) : target_(target), colour_(colour) {
        const int depth = target.depth();
        if (depth % 8 != 0 || depth > 32) return;
        // The stored value: a one-pixel cell filled on a pixel of the same format.
        QImage probe(1, 1, target.format());
        probe.setColorTable(target.colorTable());
        fillQuadPx(0, 0, 0, 0, 0, 0, 0, 0, probe, colour);
        bytes_ = depth / 8;
        std::copy_n(probe.constScanLine(0), bytes_, value_.begin());
    }

    void fill(QPoint a, QPoint b, QPoint c, QPoint d) {
        if (!changes(a, b, c, d)) return;
        fillQuadPx(a.x(), a.y(), b.x(), b.y(), c.x(), c.y(), d.x(), d.y(), target_, colour_);
    }

  private:
    static constexpr int64_t kLookedAtPixels = 64;

    // Whether filling the cell may change a pixel: every pixel it draws lies in
    // the box of its corners.
    bool changes(QPoint a, QPoint b, QPoint c, QPoint d) const {
        if (bytes_ == 0) return true;
        const int64_t left = std::max<int64_t>(std::min({a.x(), b.x(), c.x(), d.x()}), 0);
        const int64_t top = std::max<int64_t>(std::min({a.y(), b.y(), c.y(), d.y()}), 0);
        const int64_t right =
            std::min<int64_t>(std::max({a.x(), b.x(), c.x(), d.x()}), target_.width() - 1);
        const int64_t bottom =
            std::min<int64_t>(std::max({a.y(), b.y(), c.y(), d.y()}), target_.height() - 1);
        if (left > right || top > bottom) return false; // nothing of it on the target
        if ((right - left + 1) * (bottom - top + 1) > kLookedAtPixels) return true;
        for (int64_t y = top; y <= bottom; ++y) {
            const uchar* row = target_.constScanLine(static_cast<int>(y));
            for (int64_t x = left; x <= right; ++x)
                if (!std::equal(value_.begin(), value_.begin() + bytes_, row + x * bytes_))
                    return true;
        }
        return false;
    }

    QImage& target_;
    TColor colour_;
    int bytes_ = 0; // 0: no pixel is looked at
    std::array<uchar, 4> value_{};
};

// The cells of one column of the ellipse band (or of neighbouring columns
// drawn as one): row k's corners on either edge are the edge point moved k
// pixels along that edge's inward normal, rounded.
class EllipseRows {
  public:
    EllipseRows(QPointF e0, QPointF n0, QPointF e1, QPointF n1)
        : e0_(e0), n0_(n0), e1_(e1), n1_(n1) {}

    QPoint a(int64_t k) const { return rounded(e0_ + double(k) * n0_); }
    QPoint b(int64_t k) const { return rounded(e1_ + double(k) * n1_); }
    int64_t runEnd(int64_t k, int64_t) const { return k + 1; }
    int64_t runEndOfSame(int64_t k, int64_t) const { return k + 1; }
    // Row k's corners on either edge, row after row.
    struct Steps {
        const EllipseRows* rows;
        int64_t k;
        void next() { ++k; }
        QPoint a() const { return rows->a(k); }
        QPoint b() const { return rows->b(k); }
    };
    Steps steps(int64_t k) const { return {this, k}; }

  private:
    static QPoint rounded(QPointF p) {
        return QPoint(roundHalfEvenClamped(p.x()), roundHalfEvenClamped(p.y()));
    }
    QPointF e0_, n0_, e1_, n1_;
};

} // namespace

// A band of pattern pictures around an ellipse of semi-axes a, b (mm), its
// outer edge; the columns follow a path of one point per pixel of arc, at most
// the path table's length. Each column is drawn as far as it reaches the
// bitmap; with more cells on the bitmap than the band's work allows (see
// band_cells.h), neighbouring columns alike in the pattern or within a pixel
// of each other there are drawn as one.
void Renderer::pictureEllipseBand(const QImage& pattern, int32_t count, double outer,
                                  QImage& target, TColor colour, double a, double b) {
    const int32_t halfW = target.width() / 2;
    const int32_t halfH = target.height() / 2;
    const int32_t span = 2 * std::min(halfW, halfH);
    constexpr double kTwoPi = 2 * std::numbers::pi;

    // Perimeter in mm, by chords 0.01 apart in the parameter.
    double total = 0;
    {
        double px = a, py = 0;
        for (double t = 0; t < kTwoPi + 0.01; t += 0.01) {
            const double x = a * std::cos(t), y = b * std::sin(t);
            total += std::hypot(x - px, y - py);
            px = x, py = y;
        }
    }
    // An edge of no size (or no finite size) has no path to walk.
    if (!(total > 0) || !std::isfinite(total)) return;

    // One path point per pixel of arc, about 0.01 mm of arc per parameter step.
    const double step = kTwoPi / total / 100;
    working_.path(0).angle = 0;
    working_.pathLast = 0;
    // The cosine and sine of each path point's angle, kept from the walk for the
    // columns: pathTrig[k + 1] for path(k), k from -1 to pathLast + 1.
    std::vector<Trig> pathTrig{{1, 0}, {1, 0}};
    {
        const int32_t fieldMm = design_.effectiveSealSizeMm();
        double acc = 0, px = a, py = 0;
        int64_t steps = 0;
        for (double t = 0; t < kTwoPi + step && steps < kMaxEllipseSteps; t += step, ++steps) {
            const Trig trig{std::cos(t), std::sin(t)};
            const double x = a * trig.cos, y = b * trig.sin;
            acc += std::hypot(x - px, y - py);
            px = x, py = y;
            // One pixel of arc: span * acc / field, multiplied before dividing.
            if (span * acc / fieldMm >= 1) {
                acc = 0;
                // The table ends at kMaxPathIndex; keep room for the closing point
                // and the wrap guard after it.
                if (working_.pathLast >= kMaxPathIndex - 2) break;
                ++working_.pathLast;
                working_.path(working_.pathLast).angle = t;
                pathTrig.push_back(trig);
            }
        }
    }
    ++working_.pathLast;
    working_.path(working_.pathLast).angle = 0;
    pathTrig.push_back({1, 0});
    working_.path(-1) = working_.path(working_.pathLast - 1);
    working_.path(working_.pathLast + 1) = working_.path(1);
    pathTrig.front() = pathTrig[static_cast<size_t>(working_.pathLast)];
    pathTrig.push_back(pathTrig[2]);

    const int32_t rows = design_.mmtop(span, outer);
    const int32_t ax = design_.mmtop(span, a), by = design_.mmtop(span, b);
    const int32_t last = working_.pathLast;
    startProgress(saturateInt32(int64_t{last} * rows));

    bands::PatternInk ink(pattern);
    const int64_t picW = ink.width(), picH = ink.height();
    if (picW == 0 || picH == 0 || rows <= 0) return;

    const auto trigAt = [&](int32_t k) -> const Trig& {
        return pathTrig[static_cast<size_t>(k + 1)];
    };
    // The edge point of path(k), and the unit normal at a point from the chord
    // between its two neighbours path(before) and path(after).
    const auto e = [&](int32_t k) {
        return QPointF(ax * trigAt(k).cos + halfW, by * trigAt(k).sin + halfH);
    };
    const auto normal = [&](int32_t before, int32_t after) {
        const double nu =
            std::numbers::pi / 2 - geta(ax * trigAt(before).cos, by * trigAt(before).sin,
                                        ax * trigAt(after).cos, by * trigAt(after).sin);
        return QPointF(std::cos(nu), std::sin(nu));
    };
    // Column j runs from path(j) to path(j + 1): its edges are those of path
    // points j and j + 1, each with its normal; row r lies between r and r + 1
    // pixels in from the outer edge.
    std::vector<QPointF> edge(static_cast<size_t>(last) + 1), inward(edge.size());
    for (int32_t k = 0; k <= last; ++k) {
        edge[static_cast<size_t>(k)] = e(k);
        inward[static_cast<size_t>(k)] = normal(k - 1, k + 1);
    }
    const auto edgeAt = [&](int32_t k) { return edge[static_cast<size_t>(k)]; };
    const auto inwardAt = [&](int32_t k) { return inward[static_cast<size_t>(k)]; };
    const auto innerEnd = [&](int32_t k) { return edgeAt(k) + double(rows) * inwardAt(k); };

    const bands::PixelBox box =
        bands::grownTarget(target.width(), target.height(), bands::kCellMargin);
    bands::BandWork work = bands::BandWork::forBand(target.width(), target.height());
    const int64_t cap = bands::coarseFamilyCap(target.width(), target.height());
    // Cell by cell, a column whose edges cross the bitmap costs the rows they
    // have on it and the halving to find them; any other, a look.
    int64_t exactWork = 0;
    for (int32_t j = 0; j < last && exactWork < INT64_MAX / 2; ++j) {
        const auto rowsOfEdge = [&](int32_t k) {
            const auto [t0, t1] = bands::clipToBox(edgeAt(k), innerEnd(k), box);
            return t0 <= t1 ? static_cast<int64_t>((t1 - t0) * rows) + 2 : int64_t{0};
        };
        const int64_t shown = std::max(rowsOfEdge(j), rowsOfEdge(j + 1));
        exactWork += shown > 0 ? shown + 2 * 32 : 1;
    }
    const bool coarse = !work.affords(exactWork);

    const int64_t srcSpan = picW * count - 1;
    const auto srcY = [&](int64_t row) { return picH * row / rows; };
    CellPainter painter(target, colour);
    bands::InkRows inkRows(ink);
    bands::InkAreas inkAreas(ink);
    std::optional<bands::InkClasses> classes; // only drawing coarse needs them
    const auto alikeColumns = [&](int32_t from, int32_t to) {
        if (!classes) classes.emplace(ink);
        return classes->alike(srcSpan, from, to, last);
    };
    // Columns drawn as one take the chord for their arc of the edge: no more
    // of them than keeps it within half a pixel of the arc (an arc of length
    // L bulges L^2 k / 8 past its chord, k the curvature, at most
    // max(A / B^2, B / A^2) in pixels).
    int64_t maxAlike = 1;
    if (ax != 0 && by != 0) {
        const double bend = std::max(std::abs(double(ax)) / (double(by) * by),
                                     std::abs(double(by)) / (double(ax) * ax));
        const double chord = 2 / std::sqrt(bend);
        maxAlike = chord >= last ? last : std::max<int64_t>(1, static_cast<int64_t>(chord));
    }
    for (int32_t j = 0; j < last;) {
        // Coarse, neighbouring columns that show the same pattern column, or
        // whose edges lie within a pixel of each other on the bitmap, are
        // drawn as one. Not the first column and the last, which closes the
        // path: their edges take their normals across the wrap of the path,
        // and the last one goes back to its start.
        int32_t j1 = j + 1;
        if ((coarse || work.exactSpent()) && j > 0)
            while (j1 < last - 1 && j1 - j < maxAlike &&
                   (alikeColumns(j, j1 + 1) ||
                    bands::closeInBox(edgeAt(j), innerEnd(j), edgeAt(j1 + 1), innerEnd(j1 + 1), box,
                                      1)))
                ++j1;
        const int64_t alike = j1 - j;
        const int64_t srcX = bands::patternColumn(srcSpan, j, last, picW);
        const bool knownColumns = alike == 1 || alikeColumns(j, j1);
        // The ink of each pattern row in that column, for rows drawn coarse.
        bool columnTaken = false;
        const auto columnInk = [&]() -> const bands::InkRows& {
            if (!columnTaken) inkRows.takeColumn(srcX), columnTaken = true;
            return inkRows;
        };
        const EllipseRows cells(edgeAt(j), inwardAt(j), edgeAt(j1), inwardAt(j1));
        const int32_t firstColumn = j;
        bands::walkCells(
            cells, rows, box, work, coarse || !knownColumns, cap,
            [&](int64_t r0, int64_t r1) {
                // Rows alike: one pattern row, or pattern rows all ink or all not.
                return srcY(r0) == srcY(r1 - 1) ||
                       (knownColumns && columnInk().uniform(srcY(r0), srcY(r1 - 1)));
            },
            [&](int64_t r0, int64_t r1) { skipProgress((r1 - r0) * alike); },
            [&](const bands::CellSpan& cell) {
                const int64_t r0 = cell.from, r1 = cell.to;
                if (cell.how == bands::CellRange::Same && alike == 1) {
                    stepProgress();
                    if (ink.ink(srcX, srcY(r0))) painter.fill(cell.a0, cell.a1, cell.b1, cell.b0);
                    return;
                }
                skipProgress((r1 - r0) * alike);
                const bool anyInk = knownColumns
                                        ? columnInk().any(srcY(r0), srcY(r1 - 1))
                                        : inkAreas.any(srcSpan, firstColumn, firstColumn + alike,
                                                       last, srcY(r0), srcY(r1 - 1));
                if (anyInk) painter.fill(cell.a0, cell.a1, cell.b1, cell.b0);
            });
        j = j1;
    }
}

} // namespace morvi
